// The clock is read at every call and the GIL taken only when the interval has passed, so a
// caller may poll every generation at no measurable cost.
#include "python/SignalPoll.h"

namespace py = pybind11;

namespace quillmere::python {

bool SignalPoll::raised() {
  if (error_) return true;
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

}  // namespace quillmere::python
