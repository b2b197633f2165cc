// Reads and checks the whole sweep file, opens the database, then hands the runs left to
// the scheduler; this thread writes each finished run as it comes. Under an MPI launcher
// rank 0 does this and the other ranks run the runs.
#include "sweep/commands/RunCommand.h"

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <thread>

#include "sweep/schedule/LocalScheduler.h"
#ifdef QUILLMERE_WITH_MPI
#include "sweep/schedule/MpiScheduler.h"
#include "sweep/schedule/MpiWorker.h"
#endif
#include "program/ProgressMeter.h"
#include "program/StopSignal.h"
#include "sweep/execute/RunExecutor.h"
#include "sweep/execute/WarmUpCheck.h"
#include "sweep/plan/Shard.h"
#include "sweep/plan/SweepFile.h"
#include "sweep/store/ResultStore.h"

namespace quillmere {

namespace {

struct RunOptions {
  std::string sweepFile;
  std::string database;
  int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  bool quiet = false;
  Shard shard;
};

int reportRunError(const std::exception& error) {
  if (const auto* file = dynamic_cast<const SweepFileError*>(&error)) {
    return reportError(kExitBadInput, file->what());
  }
  if (const auto* store = dynamic_cast<const StoreError*>(&error)) {
    return reportError(*store);
  }
  return reportError(kExitFailed, error.what());
}

// What became of the runs handed out.
struct RunsWritten {
  std::int64_t finished = 0;
  std::int64_t failed = 0;
  std::int64_t lateWarmUps = 0;  // finished runs whose warm-up outlasts the window's start
};

// Hands the runs to the scheduler and writes each result as it comes.
RunsWritten writeRuns(const SweepPlan& plan, ResultStore& store,
                      const std::vector<std::int64_t>& runs, std::int64_t total,
                      Scheduler& scheduler, const std::atomic<bool>& stop,
                      ProgressMeter& progress) {
  const RunExecutor executor(plan, stop);
  std::int64_t done = total - static_cast<std::int64_t>(runs.size());
  progress.start("", total, done);
  RunsWritten written;
  try {
    scheduler.schedule(
        runs, [&](std::int64_t r) { return executor(r); },
        [&](RunResult&& result) {
          store.write(result);
          if (result.failed) {
            ++written.failed;
          } else {
            ++written.finished;
            written.lateWarmUps +=
                warmUpOutlastsWindowStart(result.metrics, plan.record.windowFrom);
          }
          progress.update(++done);
        },
        stop);
  } catch (...) {
    progress.finish();
    throw;
  }
  progress.finish();
  return written;
}

// Opens the database, hands the runs left to the scheduler and writes their results.
int runAndWrite(const RunOptions& options, Scheduler& scheduler) {
  try {
    const SweepPlan plan = readSweepFile(options.sweepFile);
    // Before the database opens: a growth is one transaction that a stop request lets finish.
    const StopSignal signal;
    ResultStore store = ResultStore::openForRun(options.database, plan);
    const std::vector<std::int64_t> runs = options.shard.select(store.runsToDo(plan.runCount()));
    const std::int64_t total = options.shard.runsOf(plan.runCount());
    if (const auto kept = store.keptRuns()) {
      std::fprintf(stderr, "grew the sweep in %s: kept its %lld done runs, %zu runs to do\n",
                   options.database.c_str(), static_cast<long long>(*kept), runs.size());
    }

    const ProgressMeter::Style style = options.quiet           ? ProgressMeter::Style::None
                                       : isatty(STDERR_FILENO) ? ProgressMeter::Style::Bar
                                                               : ProgressMeter::Style::Lines;
    ProgressMeter progress(style, "runs");
    const RunsWritten written =
        writeRuns(plan, store, runs, total, scheduler, signal.flag(), progress);
    if (written.lateWarmUps > 0) {
      std::fprintf(
          stderr, "warning: %s\n",
          warmUpWarning(written.lateWarmUps, written.finished, plan.record.windowFrom).c_str());
    }
    if (signal.exitStatus() != 0) return signal.exitStatus();
    if (written.failed > 0) {
      return reportError(kExitFailed, std::to_string(written.failed) +
                                          " runs failed; their messages are in the runs table");
    }
    return 0;
  } catch (const std::runtime_error& error) {
    return reportRunError(error);
  }
}

#ifdef QUILLMERE_WITH_MPI
// Rank 0 writes; the others only run runs, and leave the error messages to rank 0.
int runOnRanks(const RunOptions& options, const MpiWorld& world) {
  if (world.rank() == 0) {
    MpiScheduler scheduler(world);
    return runAndWrite(options, scheduler);
  }
  const MpiWorker worker(world);
  try {
    const SweepPlan plan = readSweepFile(options.sweepFile);
    const StopSignal signal;
    const RunExecutor executor(plan, signal.flag());
    worker.work([&](std::int64_t r) { return executor(r); }, signal.flag());
    return signal.exitStatus();
  } catch (const SweepFileError&) {
    worker.leave();
    return kExitBadInput;
  }
}
#endif

int run(const RunOptions& options) {
#ifdef QUILLMERE_WITH_MPI
  std::optional<MpiWorld> world;
  if (MpiWorld::launched()) world.emplace();
  if (world && world->size() > 1) return runOnRanks(options, *world);
#endif
  LocalScheduler scheduler(options.jobs);
  return runAndWrite(options, scheduler);
}

}  // namespace

Subcommand addRunCommand(CLI::App& app) {
  auto options = std::make_shared<RunOptions>();
  CLI::App* command =
      app.add_subcommand("run", "run every run of the sweep not yet in the database");
  command->add_option("sweep", options->sweepFile, "the sweep file (TOML)")->required();
  command->add_option("--db", options->database, "the results database (SQLite)")->required();
  command->add_option("--jobs,-j", options->jobs, "runs at once")
      ->check(CLI::Range(1, 1024))
      ->capture_default_str();
  command->add_flag("--quiet", options->quiet, "no progress on standard error");
  command
      ->add_option_function<std::string>(
          "--shard", [options](const std::string& text) { options->shard = Shard::parse(text); },
          "run only the I-th of N parts of the runs (0 <= I < N), e.g. "
          "$SLURM_ARRAY_TASK_ID/16 in an array of 16 tasks")
      ->type_name("I/N")
      ->check([](const std::string& text) {
        try {
          Shard::parse(text);
          return std::string();
        } catch (const std::invalid_argument& error) {
          return std::string(error.what());
        }
      });
  return {command, [options] { return run(*options); }};
}

std::int64_t runSweepFile(const std::string& sweepFile, const std::string& database, int jobs,
                          const std::atomic<bool>& stop) {
  const SweepPlan plan = readSweepFile(sweepFile);
  ResultStore store = ResultStore::openForRun(database, plan);
  LocalScheduler scheduler(jobs);
  ProgressMeter progress(ProgressMeter::Style::None, "runs");
  return writeRuns(plan, store, store.runsToDo(plan.runCount()), plan.runCount(), scheduler, stop,
                   progress)
      .failed;
}

}  // namespace quillmere
