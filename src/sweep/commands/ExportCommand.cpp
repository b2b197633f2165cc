// One row per observation, the header first; numbers in the shortest form that reads back
// exactly. --command gives the quillmere-cli call that repeats a run alone, by its path, and
// with --window the desktop program's.
#include "sweep/commands/ExportCommand.h"

#include <map>
#include <memory>
#include <optional>

#include "sweep/commands/WindowProgram.h"
#include "sweep/report/CellText.h"
#include "sweep/report/ReportOutput.h"
#include "sweep/report/StoredRun.h"
#include "sweep/store/ResultStore.h"

namespace quillmere {

namespace {

// Prints either a table of the database as CSV or the command line that repeats one run. With
// --command the run's stored definition is turned into options, and the function returns before
// any output file is opened. Otherwise the store passes the column names and then each row to two
// callbacks, which write them to the output as they come.
struct ExportOptions {
  std::string database;
  std::string table = "runs";
  std::string csvPath;
  std::optional<std::int64_t> commandRun;
  bool window = false;
};

// Needs an entry for each name that the check of --table admits, since exportTable looks the table
// up with at(), which throws for an unknown key.
const std::map<std::string, ResultStore::Table> kTables{{"runs", ResultStore::Table::Runs},
                                                        {"series", ResultStore::Table::Series},
                                                        {"groups", ResultStore::Table::Groups},
                                                        {"points", ResultStore::Table::Points}};

// Every parameter column by its option. The command line's run writes a log of its own, so
// that pasting the line never empties another run's log; the window takes no --log.
std::string commandLine(std::int64_t run,
                        const std::vector<std::pair<std::string, Cell>>& definition, bool window) {
  std::string line = window ? kWindowProgram : QUILLMERE_CLI_PROGRAM;
  for (const RunOption& option : runOptions(definition)) {
    line += " --" + option.name + " " + option.text;
  }
  // Run 12 ends in "--log run-12.log". The line feed is part of the text because fputs adds none.
  return window ? line + "\n" : line + " --log run-" + std::to_string(run) + ".log\n";
}

int exportTable(const ExportOptions& options) {
  // Refused before the store is opened: the CSV file replaces what is at its path, which must not
  // be the database itself.
  if (const int refused = refuseDatabaseAsOutput("--csv", options.csvPath, options.database)) {
    return refused;
  }
  try {
    ResultStore store = ResultStore::openForReading(options.database);
    // Turns --window down in a build without the desktop program, before a line that names it can
    // be printed.
    if (options.window && !kWindowProgramBuilt) {
      return reportError(kExitBadInput, std::string("--window: ") + kNoWindowProgram);
    }
    // Tests whether the option was given, not its value, so run 0 is a request like any other.
    if (options.commandRun) {
      const auto definition = store.runDefinition(*options.commandRun);
      // An empty definition stands for a run the database does not hold; going on would print a
      // command line without its parameters.
      if (definition.empty()) {
        return reportError(kExitBadInput, "--command: run " + std::to_string(*options.commandRun) +
                                              " is not in " + options.database);
      }
      // Written to standard output whatever --csv says, as the report output is only set up below.
      std::fputs(commandLine(*options.commandRun, definition, options.window).c_str(), stdout);
      return 0;
    }
    ReportOutput out(options.csvPath);
    if (!out.isOpen()) return reportError(kExitFailed, out.error());
    // Declared outside the callback so that its storage is reused from row to row.
    std::vector<std::string> fields;
    store.read(
        kTables.at(options.table),
        [&](const std::vector<std::string>& names) { out.write(csvLine(names)); },
        [&](const std::vector<Cell>& cells) {
          // Without this, each row would begin with the cells of all the rows before it.
          fields.clear();
          for (const Cell& cell : cells) fields.push_back(cellText(cell));
          out.write(csvLine(fields));
        });
    // The callbacks check no write, so a failed one has to be noticed here, before the export is
    // reported as done.
    if (!out.close()) return reportError(kExitFailed, out.error());
    return 0;
  } catch (const StoreError& error) {
    return reportError(error);
  }
}

}  // namespace

Subcommand addExportCommand(CLI::App& app) {
  // The returned callback shares ownership, so the fields the parser fills still exist when the
  // command runs.
  auto options = std::make_shared<ExportOptions>();
  CLI::App* command = app.add_subcommand("export", "a table of a sweep database as tidy CSV");
  command->add_option("db", options->database, "the results database")->required();
  command->add_option("--table", options->table, "runs, series, groups or points")
      ->check(CLI::IsMember({"runs", "series", "groups", "points"}))
      ->capture_default_str();
  command->add_option("--csv", options->csvPath,
                      "write to this file, not standard output; an existing file is replaced")
      ->check(nonEmpty());
  CLI::Option* commandOption = command->add_option(
      "--command", options->commandRun,
      "print the command line of quillmere-cli, by its path, that repeats this run");
  // needs() makes the parser reject --window without --command, so exportTable does not have to
  // handle it alone.
  command
      ->add_flag("--window", options->window,
                 "with --command: the desktop program's command line instead, by its path")
      ->needs(commandOption);
  return {command, [options] { return exportTable(*options); }};
}

}  // namespace quillmere
