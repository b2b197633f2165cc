// The runner's own stop flag is set by the waiting thread: the handlers of the command line's
// StopSignal are never installed in Python.
#include "python/SweepThread.h"

#include <pybind11/pybind11.h>

#include <atomic>
#include <chrono>
#include <future>

#include "python/SignalPoll.h"
#include "sweep/runner/SweepRunner.h"

namespace py = pybind11;

namespace quillmere::python {

std::int64_t runSweepInterruptibly(const std::string& sweepFile, const std::string& database,
                                   int jobs) {
  constexpr std::chrono::milliseconds kSlice{5};
  std::atomic<bool> stop{false};
  std::future<std::int64_t> failed;
  SignalPoll signals;
  {
    const py::gil_scoped_release released;
    failed = std::async(std::launch::async,
                        [&] { return runSweepFile(sweepFile, database, jobs, stop); });
    while (failed.wait_for(kSlice) != std::future_status::ready) {
      if (signals.raised()) stop = true;
    }
  }
  signals.raiseIfRaised();
  return failed.get();
}

}  // namespace quillmere::python
