// Lets Python handle its signals while C++ works without the GIL: every few milliseconds the
// GIL is taken for a moment and the handlers run, so Ctrl-C becomes a KeyboardInterrupt.
//
// Every call that releases the GIL holds one for as long as it works, which also lets the
// interpreter exit while such a call runs in another thread: once exit begins, raised() is
// true at once, so the call stops (a sweep closes its database whole), and the exit waits for
// it to take the GIL back before it finalizes; a thread that took the GIL after that would be
// ended inside C++, which aborts the process.
#pragma once

#include <pybind11/pybind11.h>

#include <atomic>
#include <chrono>
#include <optional>

namespace quillmere::python {

class SignalPoll {
 public:
  // With the GIL. Raises RuntimeError once the interpreter has begun to exit.
  SignalPoll();
  // With the GIL.
  ~SignalPoll();
  SignalPoll(const SignalPoll&) = delete;
  SignalPoll& operator=(const SignalPoll&) = delete;

  // Called without the GIL, as often as wanted: true once a handler has raised or the
  // interpreter exits.
  bool raised();
  // With the GIL: raises what a handler raised, if one did.
  void raiseIfRaised();

  // Run by atexit: from now on every call stops; waits, without the GIL and for at most
  // kExitWait, until those under way have ended.
  static void stopCallsAtExit();

 private:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kInterval{5};
  static constexpr std::chrono::seconds kExitWait{60};

  static std::atomic<bool> exiting_;
  static std::atomic<int> running_;  // calls between construction and destruction

  Clock::time_point next_ = Clock::now() + kInterval;
  std::optional<pybind11::error_already_set> error_;
};

}  // namespace quillmere::python
