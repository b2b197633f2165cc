// The command line of Quillmere's programs read with CLI11, every mistake in the programs' own
// words: one "error:" line on standard error and status 2.
#pragma once

#include <optional>
#include <string>

namespace CLI {
class App;
}  // namespace CLI

namespace quillmere {

// Parses argv into the app's options. Gives the exit status when the program should stop
// now: 0 after --help, 2 after a malformed command line, its problem printed.
std::optional<int> parseArguments(CLI::App& app, int argc, char** argv);

// Prints "error: <problem>" and gives status 2.
int refuseArguments(const std::string& problem);

}  // namespace quillmere
