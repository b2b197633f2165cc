// Reads and checks the whole sweep file, opens the database, then hands the runs left to
// the scheduler; this thread writes each finished run as it comes.
#include "sweep/RunCommand.h"

#include <unistd.h>

#include <memory>
#include <thread>

#include "sweep/LocalScheduler.h"
#include "sweep/ProgressReport.h"
#include "sweep/ResultStore.h"
#include "sweep/RunExecutor.h"
#include "sweep/StopSignal.h"
#include "sweep/SweepFile.h"

namespace quillmere {

namespace {

// Runs the part of a sweep that its database does not yet hold. The plan read from the sweep file
// opens the store, the store names the runs to do, and the scheduler is given the executor that
// computes a run and a callback that stores and counts its result. Executor and scheduler share
// one stop flag, and a stop takes precedence over failed runs in the exit status.
struct RunOptions {
  std::string sweepFile;
  std::string database;
  // hardware_concurrency() may return 0 when the number is unknown; the default is then one job.
  int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  bool quiet = false;
};

int run(const RunOptions& options) {
  try {
    const SweepPlan plan = readSweepFile(options.sweepFile);
    ResultStore store = ResultStore::openForRun(options.database, plan);
    const std::vector<std::int64_t> runs = store.runsToDo(plan.runCount());

    // Declared before the executor and the scheduler, so that it is destroyed after both of them,
    // which were given its flag.
    const StopSignal signal;
    const RunExecutor executor(plan, signal.flag());
    // --quiet wins over the terminal test; without it the bar is kept for a terminal, and
    // redirected output gets lines.
    const ProgressReport::Style style = options.quiet           ? ProgressReport::Style::None
                                        : isatty(STDERR_FILENO) ? ProgressReport::Style::Bar
                                                                : ProgressReport::Style::Lines;
    // The last argument counts the runs that need no work: 100 planned with 30 left gives 70.
    ProgressReport progress(style, plan.runCount(),
                            plan.runCount() - static_cast<std::int64_t>(runs.size()));
    std::int64_t failed = 0;
    LocalScheduler scheduler(options.jobs);
    try {
      scheduler.schedule(
          runs, [&](std::int64_t r) { return executor(r); },
          [&](RunResult&& result) {
            // Stored before it is counted, so a write that throws never shows the run as finished.
            store.write(result);
            failed += result.failed;
            progress.runFinished();
          },
          signal.flag());
    } catch (...) {
      // Ends the progress output before an outer handler prints its error line.
      progress.finish();
      throw;
    }
    progress.finish();
    // Tested ahead of the failures: a stopped sweep returns the signal's status even if some runs
    // failed.
    if (signal.exitStatus() != 0) return signal.exitStatus();
    if (failed > 0) {
      return reportError(kExitFailed, std::to_string(failed) +
                                          " runs failed; their messages are in the runs table");
    }
    return 0;
  } catch (const SweepFileError& error) {
    return reportError(kExitBadInput, error.what());
  } catch (const StoreError& error) {
    return reportError(error.kind() == StoreError::Kind::Refused ? kExitBadInput : kExitFailed,
                       error.what());
  }
}

}  // namespace

Subcommand addRunCommand(CLI::App& app) {
  // CLI11 keeps references to these fields and fills them when it parses, after this function has
  // returned. The returned callback holds the shared pointer and so keeps them alive.
  auto options = std::make_shared<RunOptions>();
  CLI::App* command =
      app.add_subcommand("run", "run every run of the sweep not yet in the database");
  command->add_option("sweep", options->sweepFile, "the sweep file (TOML)")->required();
  command->add_option("--db", options->database, "the results database (SQLite)")->required();
  command->add_option("--jobs,-j", options->jobs, "runs at once")
      ->check(CLI::Range(1, 1024))
      ->capture_default_str();
  command->add_flag("--quiet", options->quiet, "no progress on standard error");
  return {command, [options] { return run(*options); }};
}

}  // namespace quillmere
