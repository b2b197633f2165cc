// The desktop program by the path it is built at, so that a printed line runs as printed;
// a build without Qt has none.
#pragma once

namespace quillmere {

inline constexpr const char* kWindowProgram = QUILLMERE_WINDOW_PROGRAM;
inline constexpr bool kWindowProgramBuilt = kWindowProgram[0] != '\0';
inline constexpr const char* kNoWindowProgram = "this build has no desktop program";

}  // namespace quillmere
