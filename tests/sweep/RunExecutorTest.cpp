// One run of a plan: series and groups as recorded, metrics over the window, and nothing
// carried from one run to the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "sweep/execute/RunExecutor.h"
#include "sweep/plan/SweepFile.h"

namespace quillmere {
namespace {

// Small plans are run for real, and their metrics are computed again, in a plainer way, from the
// series and groups in the same result. That works because the plans record every generation, so
// the rows hold all that the metrics are made from. The fixture's executor is built once per test
// and called with run numbers; it gives an optional result, empty when the stop flag is set. Two
// games with two replicates make runs 0 to 3.
class RunExecutorTest : public ::testing::Test {
 protected:
  const SweepPlan plan = parseSweepFile(R"(
generations = 60
replicates = 2
seed = 5
[parameters]
game = ["punishment", "property"]
group-size = 6
groups = 9
[record]
every = 1
groups = 25
window = [20, 60]
)",
                                        "s.toml");
  // Declared after plan and before execute, which is built from both. The executor sees later
  // changes of the flag, as the test of a stopped run relies on.
  std::atomic<bool> stop{false};
  RunExecutor execute{plan, stop};
};

TEST_F(RunExecutorTest, MetricsAreTheWindowsStatisticsOfTheSeries) {
  // With two replicates a point, run 3 is point 3 / 2 = 1 and replicate 3 % 2 = 1.
  const RunResult result = *execute(3);
  EXPECT_EQ(result.point, 1);
  EXPECT_EQ(result.replicate, 1);
  EXPECT_EQ(result.seed, plan.seed(3));
  EXPECT_FALSE(result.failed);
  ASSERT_EQ(result.series.size(), 60u);
  double sums[4] = {};
  int leads[3] = {};
  // The window's end is exclusive: [20, 60] covers generations 20 to 59, hence the divisions by
  // 40.
  for (int g = 20; g < 60; ++g) {
    const SeriesRow& row = result.series[static_cast<std::size_t>(g)];
    EXPECT_EQ(row.generation, g);
    EXPECT_NEAR(row.grabber + row.sharer + row.punisher, 1.0, 1e-12);
    const double shares[3] = {row.grabber, row.sharer, row.punisher};
    for (int s = 0; s < 3; ++s) {
      sums[s] += shares[s];
      // A tie counts for every strategy in it. Exact comparison works because the maximum is one
      // of the three values itself.
      leads[s] += shares[s] == *std::max_element(shares, shares + 3);
    }
    sums[3] += row.payoff;
  }
  const auto metric = [&](std::string_view name) {
    return result.metrics[metricIndex(*findMetric(name))].value();
  };
  const char* strategies[] = {"grabber", "sharer", "punisher"};
  for (int s = 0; s < 3; ++s) {
    const std::string strategy = strategies[s];
    EXPECT_NEAR(metric(strategy + "_share_mean"), sums[s] / 40, 1e-12) << strategy;
    // Compared exactly, being a whole count divided by 40; the means are sums of rounded numbers
    // and get a tolerance.
    EXPECT_EQ(metric(strategy + "_top_share"), leads[s] / 40.0) << strategy;
  }
  EXPECT_NEAR(metric("payoff_mean"), sums[3] / 40, 1e-12);
  double squares = 0.0;
  for (int g = 20; g < 60; ++g) {
    squares += std::pow(result.series[static_cast<std::size_t>(g)].punisher - sums[2] / 40, 2);
  }
  // Divided by 39, one less than the 40 generations: the sample standard deviation.
  EXPECT_NEAR(metric("punisher_share_sd"), std::sqrt(squares / 39), 1e-12);
  EXPECT_EQ(metric("grabber_final"), result.series.back().grabber);
  EXPECT_EQ(metric("sharer_final"), result.series.back().sharer);
  EXPECT_EQ(metric("punisher_final"), result.series.back().punisher);
  // Groups every 25 generations: 0, 25 and 50, nine groups each.
  ASSERT_EQ(result.groups.size(), 27u);
  // Rows go by generation, then by group: index 9 is the first group of generation 25, and index
  // 26 = 2 * 9 + 8 the last of generation 50.
  EXPECT_EQ(result.groups[9].generation, 25);
  EXPECT_EQ(result.groups[26].generation, 50);
  EXPECT_EQ(result.groups[26].group, 8);
}

// Computed again from every generation's series and groups, recorded every generation.
TEST(RunExecutorMetricsTest, LeadsMajoritiesAndGroupsComeFromEveryGeneration) {
  // The window leaves out both ends of the run, so metrics taken over the whole run differ from
  // those of the window in what they cover.
  const SweepPlan plan = parseSweepFile(R"(
generations = 80
seed = 11
[parameters]
group-size = 6
groups = 9
migration = 0.05
[record]
every = 1
groups = 1
window = [30, 70]
)",
                                        "s.toml");
  const std::atomic<bool> stop{false};
  const RunResult result = *RunExecutor(plan, stop)(0);
  ASSERT_EQ(result.series.size(), 80u);
  ASSERT_EQ(result.groups.size(), 80u * 9u);
  const auto metric = [&](const std::string& name) {
    return result.metrics[metricIndex(*findMetric(name))];
  };
  const char* strategies[] = {"grabber", "sharer", "punisher"};
  const auto sharesOf = [](const auto& row) {
    return std::array<double, 3>{row.grabber, row.sharer, row.punisher};
  };
  std::array<double, 3> windowSums{};
  for (int s = 0; s < 3; ++s) {
    std::optional<double> settled, firstMajority;
    double spreadSum = 0.0;
    for (int g = 0; g < 80; ++g) {
      const auto shares = sharesOf(result.series[static_cast<std::size_t>(g)]);
      const bool leading = shares[s] == *std::max_element(shares.begin(), shares.end());
      // Losing the lead forgets its start, so what remains after the loop is the start of the lead
      // that lasts to the end, or nothing.
      if (!leading) settled.reset();
      if (leading && !settled) settled = g;
      if (!firstMajority && shares[s] > 0.5) firstMajority = g;
      // Only the window's 40 generations count from here on; the lead and the first majority above
      // are followed over all 80.
      if (g < 30 || g >= 70) continue;
      windowSums[s] += shares[s];
      double mean = 0.0, squares = 0.0;
      for (int k = 0; k < 9; ++k) mean += sharesOf(result.groups[g * 9 + k])[s] / 9;
      for (int k = 0; k < 9; ++k)
        squares += std::pow(sharesOf(result.groups[g * 9 + k])[s] - mean, 2);
      // Divided by all 9 groups, the population standard deviation, unlike the spread over
      // generations.
      spreadSum += std::sqrt(squares / 9);
    }
    int held = 0;
    // Groups of the last generation, 79, where this strategy has more than half; exactly half does
    // not count.
    for (int k = 0; k < 9; ++k) held += sharesOf(result.groups[79 * 9 + k])[s] > 0.5;
    const std::string strategy = strategies[s];
    EXPECT_EQ(metric(strategy + "_settled"), settled) << strategy;
    EXPECT_EQ(metric(strategy + "_first_majority"), firstMajority) << strategy;
    EXPECT_NEAR(metric(strategy + "_group_sd").value(), spreadSum / 40, 1e-12) << strategy;
    EXPECT_EQ(metric(strategy + "_majority_groups"), held / 9.0) << strategy;
  }
  // Sums rank as the means do, each being over the same 40 generations. max_element gives the
  // first of equal values, so a tie goes to the earlier strategy.
  const auto leader = std::max_element(windowSums.begin(), windowSums.end()) - windowSums.begin();
  for (int s = 0; s < 3; ++s) {
    EXPECT_EQ(metric(std::string(strategies[s]) + "_leads"), s == leader ? 1.0 : 0.0);
  }
}

TEST_F(RunExecutorTest, ARunGivesTheSameResultWhateverRanBefore) {
  const RunResult first = *execute(2);
  execute(0);
  execute(1);
  RunResult again = *execute(2);
  // The running time differs from one execution to the next, so it is made equal before the whole
  // results are compared.
  again.seconds = first.seconds;
  EXPECT_EQ(again, first);
  // Another run does differ, so the equality above is not that of a constant result.
  EXPECT_NE(execute(0)->series, first.series);
}

TEST_F(RunExecutorTest, AStoppedRunGivesNothing) {
  // Set before the run begins; the caller gets no result at all, not a partial one.
  stop = true;
  EXPECT_FALSE(execute(0).has_value());
}

}  // namespace
}  // namespace quillmere
