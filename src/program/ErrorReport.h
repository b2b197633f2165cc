// The one error line of Quillmere's programs, and the check that standard output was written.
#pragma once

#include <string_view>

namespace quillmere {

// "error: <message>" on standard error, the message escaped so that it stays one line;
// gives the status.
int reportError(int status, std::string_view message);

// Flushes standard output; a failure (a full disk, a closed pipe) of a command that
// succeeded is reported as an error with its cause and gives kExitFailed, otherwise `status`
// is passed on.
int finishStandardOutput(int status);

}  // namespace quillmere
