// quillmere-sweep: many replicated runs over parameter grids into a SQLite database.
// main only dispatches to the subcommands.
#include "sweep/commands/CompareCommand.h"
#include "sweep/commands/ExportCommand.h"
#include "sweep/commands/MergeCommand.h"
#include "sweep/commands/PlanCommand.h"
#include "sweep/commands/PlotCommand.h"
#include "sweep/commands/ReplayCommand.h"
#include "sweep/commands/RunCommand.h"
#include "sweep/commands/SensitivityCommand.h"
#include "sweep/commands/StatusCommand.h"
#include "sweep/commands/Subcommand.h"
#include "sweep/commands/SummaryCommand.h"

int main(int argc, char** argv) {
  using namespace quillmere;
  CLI::App app{"Quillmere sweeps: replicated runs over parameter grids, stored in SQLite."};
  app.require_subcommand(1);
  // Each add function registers its subcommand on app, so all of them must run before parse. The
  // returned entries keep the CLI::App pointer that the loop below asks about.
  const std::vector<Subcommand> commands{addRunCommand(app),         addPlanCommand(app),
                                         addStatusCommand(app),      addExportCommand(app),
                                         addSummaryCommand(app),     addCompareCommand(app),
                                         addMergeCommand(app),       addPlotCommand(app),
                                         addSensitivityCommand(app), addReplayCommand(app)};
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& help) {
    // Success derives from ParseError, so it has to be caught first; otherwise a request for help
    // would be reported as bad input.
    return app.exit(help);
  } catch (const CLI::ParseError& error) {
    return reportError(kExitBadInput, error.what());
  }
  for (const Subcommand& command : commands) {
    // Exactly one subcommand is required, so the first parsed entry is the one to run and the loop
    // returns from it.
    if (!command.app->parsed()) continue;
    // Every failure is one line and a status, whatever threw it.
    try {
      // Finishing standard output stays inside the try, so an exception from there is reported
      // like one from the command.
      return finishStandardOutput(command.run());
    } catch (const std::exception& error) {
      return reportError(kExitFailed, error.what());
    }
  }
  return kExitBadInput;
}
