// Running runs of a plan: a scheduler runs them, on threads or MPI ranks, and this thread
// writes each result to the database as it comes, so that a run killed at any moment loses
// only the runs under way.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "program/ProgressMeter.h"
#include "sweep/plan/SweepPlan.h"
#include "sweep/schedule/Scheduler.h"
#include "sweep/store/ResultStore.h"

namespace quillmere {

// What became of the runs handed out.
struct RunsWritten {
  std::int64_t finished = 0;
  std::int64_t failed = 0;
  std::int64_t lateWarmUps = 0;  // finished runs whose warm-up outlasts the window's start

  RunsWritten& operator+=(const RunsWritten& round) {
    finished += round.finished;
    failed += round.failed;
    lateWarmUps += round.lateWarmUps;
    return *this;
  }
};

// Hands the runs to the scheduler and writes each result as it comes. The progress shown
// after `label` counts to `total`, of which the runs not in `runs` are done.
RunsWritten writeRuns(const SweepPlan& plan, ResultStore& store,
                      const std::vector<std::int64_t>& runs, std::int64_t total,
                      Scheduler& scheduler, const std::atomic<bool>& stop, ProgressMeter& progress,
                      const std::string& label = "");

// After the runs: the warning about late warm-ups on standard error, then the status - the
// stop signal's `stopStatus` when one came, else 1 with the error line when runs failed, else 0.
int finishRuns(const RunsWritten& written, const SweepPlan& plan, int stopStatus);

// Runs every run of the sweep file not yet done in the database on `jobs` threads of this
// machine, writing each as it finishes. Once `stop` is set no run starts and the runs under
// way are abandoned, to be run again next time. Gives the number of runs that failed.
// Throws SweepFileError for the file and StoreError for the database.
std::int64_t runSweepFile(const std::string& sweepFile, const std::string& database, int jobs,
                          const std::atomic<bool>& stop);

}  // namespace quillmere
