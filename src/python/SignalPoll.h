// Lets Python handle its signals while C++ works without the GIL: every few milliseconds the
// GIL is taken for a moment and the handlers run, so Ctrl-C becomes a KeyboardInterrupt.
#pragma once

#include <pybind11/pybind11.h>

#include <chrono>
#include <optional>

namespace quillmere::python {

class SignalPoll {
 public:
  // Called without the GIL, as often as wanted: true once a handler has raised.
  bool raised();
  // With the GIL: raises what a handler raised, if one did.
  void raiseIfRaised();

 private:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kInterval{5};

  Clock::time_point next_ = Clock::now() + kInterval;
  std::optional<pybind11::error_already_set> error_;
};

}  // namespace quillmere::python
