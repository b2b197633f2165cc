// Rank 0's batches: each run handed out once and in order, batches sized to keep a rank busy
// about a quarter of a second, at most doubling, shrinking near the end; a rank stops working
// at an empty batch or when it leaves.
#include <gtest/gtest.h>

#include <array>
#include <chrono>

#include "sweep/schedule/RunBatches.h"

namespace quillmere {
namespace {

using Clock = RunBatches::Clock;
using std::chrono::milliseconds;

std::vector<std::int64_t> runsUpTo(std::int64_t count) {
  std::vector<std::int64_t> runs;
  for (std::int64_t r = 0; r < count; ++r) runs.push_back(100 + r);
  return runs;
}

std::vector<std::int64_t> listed(std::span<const std::int64_t> batch) {
  return {batch.begin(), batch.end()};
}

TEST(RunBatchesTest, ABatchGrowsAtMostTwofoldTowardAQuarterSecondOfRuns) {
  const std::vector<std::int64_t> runs = runsUpTo(10000);
  RunBatches batches(3, {1, 2});
  batches.start(runs);
  const Clock::time_point start = Clock::now();
  // Runs of 10 ms: 25 of them fill a quarter second; of 1 s, one is more than enough.
  struct Ask {
    int rank;
    Clock::duration at;
    std::vector<std::int64_t> batch;
  };
  const Ask asks[] = {
      {1, milliseconds(0), {100}},
      {2, milliseconds(0), {101}},
      {1, milliseconds(10), {102, 103}},
      {1, milliseconds(30), {104, 105, 106, 107}},
      {2, milliseconds(1000), {108}},
      {1, milliseconds(70), {109, 110, 111, 112, 113, 114, 115, 116}},
  };
  for (const Ask& ask : asks) {
    SCOPED_TRACE(ask.rank);
    EXPECT_EQ(listed(batches.next(ask.rank, start + ask.at, false)), ask.batch);
  }
  // 8 runs in 80 ms: 25 would take a quarter second, more than twice 8 would not.
  EXPECT_EQ(batches.next(1, start + milliseconds(150), false).size(), 16u);
  EXPECT_EQ(batches.next(1, start + milliseconds(310), false).size(), 25u);
  EXPECT_EQ(batches.next(1, start + milliseconds(560), false).size(), 25u);
}

TEST(RunBatchesTest, EveryRunGoesOutOnceAndTheLastSpreadOverTheAskers) {
  const std::vector<std::int64_t> runs = runsUpTo(40);
  RunBatches batches(5, {1, 3, 4});
  batches.start(runs);
  const Clock::time_point start = Clock::now();
  std::vector<std::int64_t> handedOut;
  std::vector<std::size_t> sizes;
  // Fast runs: every batch would grow twofold but for the runs left over twice the askers.
  for (int ask = 0; ask < 60; ++ask) {
    const int rank = std::array{1, 3, 4}[static_cast<std::size_t>(ask % 3)];
    const auto batch = batches.next(rank, start + milliseconds(ask + 1), false);
    handedOut.insert(handedOut.end(), batch.begin(), batch.end());
    sizes.push_back(batch.size());
  }
  EXPECT_EQ(handedOut, runs);
  // 40 runs: 4 while 24 or more are left (over 6), then 3, 2 and 1.
  const std::vector<std::size_t> expected{1, 1, 1, 2, 2, 2, 4, 4, 3, 3, 2, 2, 2, 1, 1, 1, 1,
                                          1, 1, 1, 1, 1, 1, 1, 0};
  EXPECT_EQ(std::vector<std::size_t>(sizes.begin(), sizes.begin() + 25), expected);
  EXPECT_FALSE(batches.anyWorking());
}

TEST(RunBatchesTest, ARankStopsWorkingAtAnEmptyBatchAStopOrWhenItLeaves) {
  const std::vector<std::int64_t> runs = runsUpTo(10);
  RunBatches batches(4, {1, 2, 3});
  batches.start(runs);
  EXPECT_TRUE(batches.anyWorking());
  batches.leave(1);
  EXPECT_TRUE(batches.anyWorking());
  EXPECT_TRUE(batches.next(2, Clock::now(), true).empty());
  EXPECT_TRUE(batches.anyWorking());
  EXPECT_EQ(listed(batches.next(3, Clock::now(), false)), std::vector<std::int64_t>{100});
  EXPECT_TRUE(batches.next(3, Clock::now(), true).empty());
  EXPECT_FALSE(batches.anyWorking());
  // Rank 0, which never asks, never worked.
  EXPECT_FALSE(RunBatches(2, {}).anyWorking());
}

}  // namespace
}  // namespace quillmere
