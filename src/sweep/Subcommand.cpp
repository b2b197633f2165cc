// The one error line of every subcommand.
#include "sweep/Subcommand.h"

#include <iostream>

namespace quillmere {

int reportError(int status, const std::string& message) {
  std::cerr << "error: " << message << '\n';
  return status;
}

}  // namespace quillmere
