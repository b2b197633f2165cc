// The one error line of every subcommand.
#include "sweep/commands/Subcommand.h"

#include <iostream>

#include "sweep/store/ResultStore.h"

namespace quillmere {

int reportError(int status, const std::string& message) {
  std::cerr << "error: " << message << '\n';
  return status;
}

int reportError(const StoreError& error) {
  return reportError(error.kind() == StoreError::Kind::Refused ? kExitBadInput : kExitFailed,
                     error.what());
}

}  // namespace quillmere
