// The desktop program's command line: a run's options as quillmere-cli takes them, or a run of
// a sweep to replay, and whether to press Run at once. No Qt: it is read before any window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "run/ParameterReader.h"

namespace quillmere {

struct WindowOptions {
  // The boxes' texts, checked as a run checks them; none with an empty command line, when the
  // window starts as it always has.
  std::optional<ParameterTexts> texts;
  std::int32_t seed = 1;
  std::string title = "Quillmere";
  bool run = false;  // Setup and Run pressed once the window is up
};

// Gives the options, or the exit status when the program should stop now (0 after --help; 2
// after a refused command line, with one "error:" line printed).
struct ParsedWindowCommandLine {
  std::optional<WindowOptions> options;
  int exitStatus = 0;
};
ParsedWindowCommandLine parseWindowCommandLine(int argc, char** argv);

}  // namespace quillmere
