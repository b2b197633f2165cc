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
  std::cout.flush();
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    const int error = errno;
    return reportError(kExitFailed, std::string("cannot write standard output: ") +
                                        (error != 0 ? std::strerror(error) : "write failed"));
  }
  return status;
}

}  // namespace quillmere
