// The parameter options are quillmere-cli's, read and checked by the same code; a replayed
// run's come from its sweep database.
#include "ui/WindowOptions.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <limits>
#include <vector>

#include "program/ErrorReport.h"
#include "program/ExitStatus.h"
#include "run/Arguments.h"
#include "run/OptionTexts.h"
#include "run/ParameterOptions.h"
#include "sweep/report/StoredRun.h"
#include "sweep/store/StoreError.h"

namespace quillmere {

namespace {

ParsedWindowCommandLine refuse(const std::string& problem) {
  return {std::nullopt, refuseArguments(problem)};
}

ParsedWindowCommandLine replayed(const std::vector<std::string>& replay, WindowOptions options) {
  std::int32_t run = 0;
  const std::int32_t most = std::numeric_limits<std::int32_t>::max();
  // Bounds are checked before the database is opened: run 0 and run 2147483647 are accepted, while
  // -1 and 2147483648 are refused here.
  if (auto problem = readDecimalInRange("--replay", replay[1], 0, most, run)) {
    return refuse(*problem);
  }
  try {
    const StoredRun stored = readStoredRun(replay[0], run);
    // The stored texts and seed are taken as they are; this path does not pass them through
    // readRunParameters.
    options.texts = stored.texts;
    options.seed = stored.seed;
  } catch (const StoreError& error) {
    const int status = error.kind() == StoreError::Kind::Failed ? kExitFailed : kExitBadInput;
    return {std::nullopt, reportError(status, "--replay: " + std::string(error.what()))};
  }
  // The narrow window's title bar has room for little more than the run and the file's name.
  options.title =
      "run " + std::to_string(run) + " of " + std::filesystem::path(replay[0]).filename().string();
  return {options, 0};
}

}  // namespace

ParsedWindowCommandLine parseWindowCommandLine(int argc, char** argv) {
  CLI::App app{
      "Quillmere: the main window and its charts. With no options it opens as it always has; "
      "with any, its boxes show quillmere-cli's values for the same options."};
  app.get_formatter()->column_width(36);
  ParameterOptions parameters;
  const std::vector<CLI::Option*> parameterOptions = parameters.addTo(app);
  std::vector<std::string> replay;
  app.add_option("--replay", replay,
                 "show run RUN of the sweep database DB, read-only; takes none of the options "
                 "above")
      ->expected(2)
      ->type_name("DB RUN");
  WindowOptions options;
  app.add_flag("--run", options.run, "press Setup and Run once the window is up");

  if (auto status = parseArguments(app, argc, argv)) return {std::nullopt, *status};
  // Only the program's name was given, so texts stays empty. With --run alone argc is 2, and the
  // options' default texts are read and checked below.
  if (argc == 1) return {options, 0};
  // The option expects exactly two values, so a non-empty vector has both DB and RUN. The --run
  // flag is not among parameterOptions and may accompany --replay; its value travels on in the
  // copy of options.
  if (!replay.empty()) {
    for (const CLI::Option* option : parameterOptions) {
      if (option->count() > 0)
        return refuse(option->get_name() + ": cannot be given with --replay");
    }
    return replayed(replay, options);
  }
  ParameterTexts texts;
  // Two stages: the options are first gathered as texts and a seed, then the texts are checked as
  // run parameters. Only the refusal is used from the second stage; the window receives the texts
  // themselves.
  if (auto problem = parameters.read(texts, options.seed)) return refuse(*problem);
  const auto read = readRunParameters(texts);
  if (const auto* refusal = std::get_if<ParameterRefusal>(&read)) {
    return refuse(refusalText(*refusal));
  }
  options.texts = texts;
  return {options, 0};
}

}  // namespace quillmere
