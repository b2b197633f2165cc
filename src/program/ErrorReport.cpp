// Error lines and the end of standard output.
#include "program/ErrorReport.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "program/ExitStatus.h"
#include "run/ShownValue.h"

namespace quillmere {

int reportError(int status, std::string_view message) {
  std::cerr << "error: " << shownMessage(message) << '\n';
  return status;
}

int finishStandardOutput(int status) {
  // std::cout writes through stdout's buffer, so its flush is where a write fails and sets
  // errno.
  errno = 0;
  std::cout.flush();
  const bool failed = std::fflush(stdout) != 0 || std::ferror(stdout);
  // A command that failed has said why in its own line.
  if (failed && status == 0) {
    const int error = errno;
    return reportError(kExitFailed, std::string("cannot write standard output: ") +
                                        (error != 0 ? std::strerror(error) : "write failed"));
  }
  return status;
}

}  // namespace quillmere
