/*
 * Takes a sweep from its plan to stored results: the plan is read, the store says which runs are
 * still to do, a scheduler runs them, and a callback stores and counts each result. Storing comes
 * before counting, so the counts cover only runs whose write returned. The caller keeps the plan,
 * store and run list alive until the scheduler returns.
 */
#include "sweep/runner/SweepRunner.h"

#include <cstdio>

#include "program/ErrorReport.h"
#include "program/ExitStatus.h"

#include "sweep/execute/RunExecutor.h"
#include "sweep/execute/WarmUpCheck.h"
#include "sweep/plan/SweepFile.h"
#include "sweep/schedule/LocalScheduler.h"

namespace quillmere {

// Hands the runs to the scheduler and writes each result as it comes.
RunsWritten writeRuns(const SweepPlan& plan, ResultStore& store,
                      const std::vector<std::int64_t>& runs, std::int64_t total,
                      Scheduler& scheduler, const std::atomic<bool>& stop, ProgressMeter& progress,
                      const std::string& label) {
  const RunExecutor executor(plan, stop);
  // Runs stored earlier count as done: with a total of 100 and 30 runs to do, the display starts
  // at 70.
  std::int64_t done = total - static_cast<std::int64_t>(runs.size());
  progress.start(label, total, done);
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
    // A throw from a run or from the store also ends the progress display before the error goes on
    // to the caller.
    progress.finish();
    throw;
  }
  progress.finish();
  return written;
}

int finishRuns(const RunsWritten& written, const SweepPlan& plan, int stopStatus) {
  if (written.lateWarmUps > 0) {
    std::fprintf(
        stderr, "warning: %s\n",
        warmUpWarning(written.lateWarmUps, written.finished, plan.record.windowFrom).c_str());
  }
  // A stop outranks failed runs, so its status is returned even when some failed; the warning
  // above is printed either way.
  if (stopStatus != 0) return stopStatus;
  if (written.failed > 0) {
    return reportError(kExitFailed, std::to_string(written.failed) +
                                        " runs failed; their messages are in the runs table");
  }
  return 0;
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
