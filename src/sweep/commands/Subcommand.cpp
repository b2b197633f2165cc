// The one error line of every subcommand, and the check that no output overwrites the database.
#include "sweep/commands/Subcommand.h"

#include "outputs/FileIdentity.h"
#include "run/ShownValue.h"
#include "sweep/store/ResultStore.h"

namespace quillmere {

// Serves the subcommands at two moments: nonEmpty turns a value down while the command line is
// parsed, and the other functions give the running command a status to return.
CLI::Validator nonEmpty() {
  return CLI::Validator(
      [](const std::string& value) {
        return value.empty() ? std::string("an empty value; leave the option out instead")
                             : std::string();
      },
      "", "NONEMPTY");
}

int reportError(const StoreError& error) {
  return reportError(error.kind() == StoreError::Kind::Refused ? kExitBadInput : kExitFailed,
                     error.what());
}

int refuseDatabaseAsOutput(const std::string& option, const std::string& output,
                           const std::string& database) {
  // An empty output means no file was named, so there is nothing to compare; 0 lets the caller go
  // on.
  if (output.empty() || !sameFile(output, database)) return 0;
  return reportError(kExitBadInput, option + ": " + quotedPath(output) + " is the database itself");
}

}  // namespace quillmere
