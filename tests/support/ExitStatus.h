// How a child process ended: the status it exited with, or the signal that ended it.
#pragma once

#include <ostream>

namespace quillmere::test {

struct ExitStatus {
  int code = 0;    // the exit status, when no signal ended the process
  int signal = 0;  // the signal that ended it, 0 when it exited

  static ExitStatus exited(int code) { return {code, 0}; }
  static ExitStatus killedBy(int signal) { return {0, signal}; }

  friend bool operator==(const ExitStatus&, const ExitStatus&) = default;
  // An exit status compares with a bare number as `exit(number)` would end the process.
  friend bool operator==(const ExitStatus& status, int code) { return status == exited(code); }
};

std::ostream& operator<<(std::ostream& out, const ExitStatus& status);

}  // namespace quillmere::test
