// The exit statuses of Quillmere's programs.
#pragma once

namespace quillmere {

inline constexpr int kExitFailed = 1;    // an output that cannot be used or written, failed runs
inline constexpr int kExitBadInput = 2;  // bad options, parameters, sweep file or database
// A stop by signal exits with 128 plus the signal's number: 130 for SIGINT, 143 for SIGTERM.

}  // namespace quillmere
