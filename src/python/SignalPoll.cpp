// The clock is read at every call and the GIL taken only when the interval has passed, so a
// caller may poll every generation at no measurable cost.
#include "python/SignalPoll.h"

#include <stdexcept>
#include <thread>

namespace py = pybind11;

namespace quillmere::python {

std::atomic<bool> SignalPoll::exiting_{false};
std::atomic<int> SignalPoll::running_{0};

SignalPoll::SignalPoll() {
  if (exiting_) throw std::runtime_error("the interpreter is exiting");
  ++running_;
}

SignalPoll::~SignalPoll() { --running_; }

bool SignalPoll::raised() {
  if (error_ || exiting_) return true;
  const Clock::time_point now = Clock::now();
  if (now < next_) return false;
  next_ = now + kInterval;
  const py::gil_scoped_acquire gil;
  if (PyErr_CheckSignals() != 0) error_.emplace();
  return error_.has_value();
}

void SignalPoll::raiseIfRaised() {
  if (!error_) return;
  py::error_already_set error = std::move(*error_);
  error_.reset();
  throw error;
}

void SignalPoll::stopCallsAtExit() {
  exiting_ = true;
  const py::gil_scoped_release released;
  const Clock::time_point until = Clock::now() + kExitWait;
  while (running_ > 0 && Clock::now() < until) std::this_thread::sleep_for(kInterval);
}

}  // namespace quillmere::python
