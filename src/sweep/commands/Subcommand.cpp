// The one error line of every subcommand.
#include "sweep/commands/Subcommand.h"

#include "sweep/store/ResultStore.h"

namespace quillmere {

int reportError(const StoreError& error) {
  return reportError(error.kind() == StoreError::Kind::Refused ? kExitBadInput : kExitFailed,
                     error.what());
}

}  // namespace quillmere
