// One row per observation, the header first; numbers in the shortest form that reads back
// exactly. --command gives the quillmere-cli call that repeats a run alone, by its path.
#include "sweep/commands/ExportCommand.h"

#include <map>
#include <memory>
#include <optional>

#include "run/ParameterTable.h"
#include "sweep/report/CellText.h"
#include "sweep/report/ReportOutput.h"
#include "sweep/store/ResultStore.h"

namespace quillmere {

namespace {

struct ExportOptions {
  std::string database;
  std::string table = "runs";
  std::string csvPath;
  std::optional<std::int64_t> commandRun;
};

const std::map<std::string, ResultStore::Table> kTables{{"runs", ResultStore::Table::Runs},
                                                        {"series", ResultStore::Table::Series},
                                                        {"groups", ResultStore::Table::Groups},
                                                        {"points", ResultStore::Table::Points}};

// Every parameter column by its option; the run writes a log of its own, so that pasting the
// line never empties another run's log.
std::string commandLine(std::int64_t run,
                        const std::vector<std::pair<std::string, Cell>>& definition) {
  std::string line = QUILLMERE_CLI_PROGRAM;
  std::string seed;
  for (const auto& [column, value] : definition) {
    if (column == "seed") seed = cellText(value);
    if (const Parameter* parameter = findParameter(column)) {
      line += " --" + std::string(parameter->name) + " " + cellText(value);
    }
  }
  return line + " --seed " + seed + " --log run-" + std::to_string(run) + ".log\n";
}

int exportTable(const ExportOptions& options) {
  if (const int refused = refuseDatabaseAsOutput("--csv", options.csvPath, options.database)) {
    return refused;
  }
  try {
    ResultStore store = ResultStore::openForReading(options.database);
    if (options.commandRun) {
      const auto definition = store.runDefinition(*options.commandRun);
      if (definition.empty()) {
        return reportError(kExitBadInput, "--command: run " + std::to_string(*options.commandRun) +
                                              " is not in " + options.database);
      }
      std::fputs(commandLine(*options.commandRun, definition).c_str(), stdout);
      return 0;
    }
    ReportOutput out(options.csvPath);
    if (!out.isOpen()) return reportError(kExitFailed, out.error());
    std::vector<std::string> fields;
    store.read(
        kTables.at(options.table),
        [&](const std::vector<std::string>& names) { out.write(csvLine(names)); },
        [&](const std::vector<Cell>& cells) {
          fields.clear();
          for (const Cell& cell : cells) fields.push_back(cellText(cell));
          out.write(csvLine(fields));
        });
    if (!out.close()) return reportError(kExitFailed, out.error());
    return 0;
  } catch (const StoreError& error) {
    return reportError(error);
  }
}

}  // namespace

Subcommand addExportCommand(CLI::App& app) {
  auto options = std::make_shared<ExportOptions>();
  CLI::App* command = app.add_subcommand("export", "a table of a sweep database as tidy CSV");
  command->add_option("db", options->database, "the results database")->required();
  command->add_option("--table", options->table, "runs, series, groups or points")
      ->check(CLI::IsMember({"runs", "series", "groups", "points"}))
      ->capture_default_str();
  command->add_option("--csv", options->csvPath,
                      "write to this file, not standard output; an existing file is replaced")
      ->check(nonEmpty());
  command->add_option(
      "--command", options->commandRun,
      "print the command line of quillmere-cli, by its path, that repeats this run");
  return {command, [options] { return exportTable(*options); }};
}

}  // namespace quillmere
