// The command line's options: one per box of the main window, plus the batch options.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "cli/ChartOutput.h"
#include "run/ParameterReader.h"

namespace quillmere {

struct CliOptions {
  ParameterTexts texts = ParameterTexts::defaults();
  std::int32_t seed = 1;
  std::int32_t runs = 1;
  std::string logPath = "log_property.txt";
  std::string groupsCsvPath;
  std::string chartsDir;
  ChartFormat chartFormat = ChartFormat::Png;
  bool quiet = false;
};

// Parses argv. Gives the options, or the exit status when the program should stop now
// (0 after --help; 2 after a malformed command line, with one "error:" line printed).
struct ParsedCommandLine {
  std::optional<CliOptions> options;
  int exitStatus = 0;
};
ParsedCommandLine parseCommandLine(int argc, char** argv);

}  // namespace quillmere
