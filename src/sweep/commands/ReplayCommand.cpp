// The run is read here first, so that a run the window would refuse is refused in this
// program's words; the window then replaces this process, started without a shell.
#include "sweep/commands/ReplayCommand.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "run/ShownValue.h"
#include "sweep/commands/WindowProgram.h"
#include "sweep/report/StoredRun.h"
#include "sweep/store/StoreError.h"

namespace quillmere {

namespace {

// Shows a stored run in the desktop program, or prints the command line that would. replay()
// checks that the window program was built, then that the run can be read, and only then chooses
// between printing and execv(), so neither happens for a run that cannot be read. Both ways use
// the same argument list.
struct ReplayOptions {
  std::string database;
  std::int64_t run = 0;
  bool start = false;
};

bool displayPresent() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    // A variable that is set but empty counts as no display.
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

int replay(const ReplayOptions& options) {
  if (!kWindowProgramBuilt) return reportError(kExitBadInput, kNoWindowProgram);
  try {
    readStoredRun(options.database, options.run);
  } catch (const StoreError& error) {
    return reportError(error);
  }
  std::vector<std::string> arguments{kWindowProgram, "--replay", options.database,
                                     std::to_string(options.run)};
  if (options.start) arguments.emplace_back("--run");
  if (!displayPresent()) {
    std::string line = arguments.front();
    for (std::size_t i = 1; i < arguments.size(); ++i) line += " " + arguments[i];
    std::puts(line.c_str());
    return 0;
  }
  // These pointers lead into the strings of arguments, which must not change from here on; execv()
  // needs the null at the end.
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  execv(kWindowProgram, argv.data());
  // Reached only when execv() failed, since on success it does not return.
  return reportError(kExitFailed,
                     "cannot start " + quotedPath(kWindowProgram) + ": " + std::strerror(errno));
}

}  // namespace

Subcommand addReplayCommand(CLI::App& app) {
  // The parser fills this in later; the callback's copy keeps it alive.
  auto options = std::make_shared<ReplayOptions>();
  CLI::App* command = app.add_subcommand(
      "replay",
      "show a run of a sweep in the desktop program; without a display (DISPLAY or "
      "WAYLAND_DISPLAY), print its command line");
  command->add_option("db", options->database, "the results database")->required();
  command->add_option("run", options->run, "the run's number")->required();
  command->add_flag("--run", options->start, "press Setup and Run once the window is up");
  return {command, [options] { return replay(*options); }};
}

}  // namespace quillmere
