// The local threads hand every run's result over once, on the calling thread, and start
// no run once stopped.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <thread>

#include "sweep/schedule/LocalScheduler.h"

namespace quillmere {
namespace {

// Checks the local scheduler's promises with made-up results in place of simulated runs. The work
// function builds a result from nothing but the run number, so the sink can rebuild it and
// compare. Lengths differ as well: run 7 gets two samples and run 10 gets none.
RunResult resultOf(std::int64_t run) {
  RunResult result;
  result.run = run;
  result.series.assign(static_cast<std::size_t>(run % 5), {0, 0, 0, 0, 0});
  return result;
}

TEST(LocalSchedulerTest, EveryRunIsHandedOverOnceOnTheCallingThread) {
  std::vector<std::int64_t> runs;
  for (std::int64_t r = 0; r < 500; r += 2) runs.push_back(r);
  for (const int jobs : {1, 2, 5}) {
    // A multiset keeps duplicates, so a run handed over twice fails the comparison just as a lost
    // one does.
    std::multiset<std::int64_t> seen;
    const std::thread::id caller = std::this_thread::get_id();
    const std::atomic<bool> stop{false};
    LocalScheduler(jobs).schedule(
        runs, [](std::int64_t run) { return std::optional(resultOf(run)); },
        [&](RunResult&& result) {
          EXPECT_EQ(std::this_thread::get_id(), caller);
          EXPECT_EQ(result, resultOf(result.run));
          seen.insert(result.run);
        },
        stop);
    EXPECT_EQ(seen, std::multiset<std::int64_t>(runs.begin(), runs.end())) << jobs;
  }
}

TEST(LocalSchedulerTest, NoRunStartsOnceStoppedAndStoppedRunsAreNotHandedOver) {
  std::atomic<bool> stop{false};
  std::atomic<int> started{0};
  std::vector<std::int64_t> handed;
  // Run 3 raises the flag in the middle of the list, so runs lie on both sides of the stop.
  const std::vector<std::int64_t> runs{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  LocalScheduler(2).schedule(
      runs,
      [&](std::int64_t run) -> std::optional<RunResult> {
        ++started;
        if (run == 3) stop = true;
        // Run 3 has just set the flag itself, so it also returns nothing. At most 0, 1, 2 and a
        // run 4 that got past this check are handed over, hence the bounds of four results and
        // numbers below 5.
        if (stop) return std::nullopt;
        return resultOf(run);
      },
      [&](RunResult&& result) { handed.push_back(result.run); }, stop);
  EXPECT_LE(started.load(), 5);  // run 3 and at most one run begun beside it on each thread
  EXPECT_LE(handed.size(), 4u);
  for (const std::int64_t run : handed) EXPECT_LT(run, 5);
}

TEST(LocalSchedulerTest, AFailingSinkEndsTheScheduleWithItsError) {
  std::vector<std::int64_t> runs(100);
  for (std::size_t r = 0; r < runs.size(); ++r) runs[r] = static_cast<std::int64_t>(r);
  const std::atomic<bool> stop{false};
  std::atomic<int> started{0};
  EXPECT_THROW(LocalScheduler(2).schedule(
                   runs,
                   [&](std::int64_t run) {
                     ++started;
                     return std::optional(resultOf(run));
                   },
                   [](RunResult&&) { throw std::runtime_error("disk full"); }, stop),
               std::runtime_error);
  // The error must also end the work: had all 100 runs started before it surfaced, this would
  // fail.
  EXPECT_LT(started.load(), 100);
}

}  // namespace
}  // namespace quillmere
