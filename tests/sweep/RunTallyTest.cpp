// The run metrics on short hand-made runs whose values are known: who leads and since when,
// the first majority, the spread across groups, the groups held by a majority, the warm-up.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "sweep/execute/MetricTable.h"

namespace quillmere {
namespace {

constexpr const char* kStrategies[] = {"grabber", "sharer", "punisher"};

MetricValue metricOf(const RunTally& tally, const std::string& name) {
  const RunMetric* metric = findMetric(name);
  if (!metric) throw std::logic_error("no metric " + name);
  return metric->value(tally);
}

// Every generation of a run, from 0, in the record window and the last one; one group
// holding the population's shares.
RunTally tallyOf(const std::vector<StrategyShares>& generations) {
  RunTally tally;
  for (std::size_t g = 0; g < generations.size(); ++g) {
    const std::vector<StrategyShares> group{generations[g]};
    tally.addGeneration(static_cast<std::int32_t>(g), generations[g]);
    tally.addWindowGeneration(generations[g], 0.0, group);
    if (g + 1 == generations.size()) tally.addLastGeneration(generations[g], group);
  }
  return tally;
}

TEST(RunTallyTest, ATieLeadsForEveryStrategyInIt) {
  const struct {
    StrategyShares shares;
    std::array<bool, 3> leading;
  } cases[] = {
      {{0.5, 0.3, 0.2}, {true, false, false}},
      {{0.4, 0.2, 0.4}, {true, false, true}},
      {{0.2, 0.4, 0.4}, {false, true, true}},
      {{0.0, 0.0, 1.0}, {false, false, true}},
  };
  for (const auto& c : cases) {
    for (std::size_t s = 0; s < 3; ++s) {
      EXPECT_EQ(leads(c.shares, s), c.leading[s]) << c.shares[0] << " " << c.shares[1] << " " << s;
    }
  }
}

// Generations are numbered from 0; NULL is nothing.
TEST(RunTallyTest, SettledIsTheStartOfTheLeadThatLastsToTheEnd) {
  using G = std::optional<double>;
  const struct {
    const char* name;
    std::vector<StrategyShares> run;
    std::array<G, 3> settled;
    std::array<G, 3> firstMajority;
  } cases[] = {
      {"a tie at 1 already leads",
       {{0.5, 0.3, 0.2}, {0.4, 0.2, 0.4}, {0.2, 0.2, 0.6}, {0.1, 0.3, 0.6}},
       {G{}, G{}, G{1}},
       {G{}, G{}, G{2}}},
      {"a lead lost and regained counts from the regain",
       {{0.2, 0.2, 0.6}, {0.6, 0.2, 0.2}, {0.2, 0.2, 0.6}, {0.3, 0.1, 0.6}},
       {G{}, G{}, G{2}},
       {G{1}, G{}, G{0}}},
      {"a tie at the end settles both",
       {{0.6, 0.2, 0.2}, {0.2, 0.5, 0.3}, {0.2, 0.4, 0.4}},
       {G{}, G{1}, G{2}},
       {G{0}, G{}, G{}}},
      {"leading from the start settles at 0",
       {{0.1, 0.8, 0.1}, {0.1, 0.9, 0.0}},
       {G{}, G{0}, G{}},
       {G{}, G{0}, G{}}},
      {"exactly half is no majority",
       {{0.5, 0.5, 0.0}, {0.5, 0.25, 0.25}},
       {G{0}, G{}, G{}},
       {G{}, G{}, G{}}},
  };
  for (const auto& c : cases) {
    const RunTally tally = tallyOf(c.run);
    for (std::size_t s = 0; s < 3; ++s) {
      const std::string strategy = kStrategies[s];
      EXPECT_EQ(metricOf(tally, strategy + "_settled"), c.settled[s]) << c.name << ", " << strategy;
      EXPECT_EQ(metricOf(tally, strategy + "_first_majority"), c.firstMajority[s])
          << c.name << ", " << strategy;
    }
  }
}

TEST(RunTallyTest, TheLeaderHasTheHighestWindowMeanAndTiesGoToTheFirst) {
  const struct {
    std::vector<StrategyShares> run;
    std::size_t leader;
  } cases[] = {
      {{{0.4, 0.4, 0.2}}, 0},
      {{{0.2, 0.4, 0.4}}, 1},
      {{{0.3, 0.3, 0.4}}, 2},
      // Means 0.375, 0.25, 0.375: the Punishers lead at the end, the Grabbers by the tie.
      {{{0.75, 0.25, 0.0}, {0.0, 0.25, 0.75}}, 0},
      // Means 0.375, 0.5, 0.125: the Sharers, though tied with the Grabbers at the end.
      {{{0.25, 0.5, 0.25}, {0.5, 0.5, 0.0}}, 1},
  };
  for (const auto& c : cases) {
    const RunTally tally = tallyOf(c.run);
    for (std::size_t s = 0; s < 3; ++s) {
      EXPECT_EQ(metricOf(tally, std::string(kStrategies[s]) + "_leads"), s == c.leader ? 1.0 : 0.0)
          << kStrategies[s] << " of case leading " << c.leader;
    }
  }
}

TEST(RunTallyTest, GroupSpreadIsThePopulationSdAcrossGroupsAveragedOverTheWindow) {
  RunTally tally;
  // Two groups all Grabbers and all Sharers: SDs 0.5, 0.5, 0.
  const std::vector<StrategyShares> split{{1, 0, 0}, {0, 1, 0}};
  // Four groups: Punisher shares 0, 0.25, 0.5, 0.25 have SD sqrt(0.125 / 4); Grabbers all 0.5.
  const std::vector<StrategyShares> mixed{
      {0.5, 0.5, 0.0}, {0.5, 0.25, 0.25}, {0.5, 0.0, 0.5}, {0.5, 0.25, 0.25}};
  EXPECT_EQ(groupSpread(split), (StrategyShares{0.5, 0.5, 0.0}));
  const StrategyShares mixedSpread = groupSpread(mixed);
  EXPECT_EQ(mixedSpread[0], 0.0);
  EXPECT_DOUBLE_EQ(mixedSpread[1], 0.17677669529663689);
  EXPECT_DOUBLE_EQ(mixedSpread[2], 0.17677669529663689);
  EXPECT_EQ(groupSpread(std::vector<StrategyShares>{{0.2, 0.3, 0.5}}), (StrategyShares{}));

  tally.addWindowGeneration({0.5, 0.5, 0.0}, 0.0, split);
  tally.addWindowGeneration({0.5, 0.25, 0.25}, 0.0, mixed);
  EXPECT_EQ(metricOf(tally, "grabber_group_sd"), 0.25);
  EXPECT_DOUBLE_EQ(*metricOf(tally, "sharer_group_sd"), (0.5 + 0.17677669529663689) / 2);
  EXPECT_DOUBLE_EQ(*metricOf(tally, "punisher_group_sd"), 0.17677669529663689 / 2);
}

TEST(RunTallyTest, MajorityGroupsCountsGroupsHeldByMoreThanHalf) {
  const struct {
    std::vector<StrategyShares> groups;
    StrategyShares part;
  } cases[] = {
      {{{0.6, 0.2, 0.2}, {0.5, 0.5, 0.0}, {0.2, 0.2, 0.6}, {0.1, 0.1, 0.8}}, {0.25, 0.0, 0.5}},
      {{{0.55, 0.45, 0.0}}, {1.0, 0.0, 0.0}},
      {{{0.4, 0.3, 0.3}, {0.3, 0.4, 0.3}}, {0.0, 0.0, 0.0}},
  };
  for (const auto& c : cases) {
    RunTally tally;
    tally.addLastGeneration({0.0, 0.0, 0.0}, c.groups);
    for (std::size_t s = 0; s < 3; ++s) {
      const std::string strategy = kStrategies[s];
      EXPECT_EQ(metricOf(tally, strategy + "_majority_groups"), c.part[s]) << strategy;
    }
  }
}

// Each metric's value keeps to the bounds its table row gives, on runs at the extremes.
// Each strategy's warm-up by MSER-5 on its share of every generation; the run's is the
// latest, and none when one strategy never settles.
TEST(RunTallyTest, WarmUpEndIsTheLatestOfTheThreeStrategies) {
  const auto run = [](int sharerStep, bool punisherDrifts) {
    std::vector<StrategyShares> generations;
    for (int g = 0; g < 400; ++g) {
      const double punisher = punisherDrifts ? 0.1 + 0.5 * g / 400.0 : 0.1;
      const double sharer = g < sharerStep ? 0.2 : 0.4;
      generations.push_back({1 - punisher - sharer, sharer, punisher});
    }
    return tallyOf(generations);
  };
  // The Grabber share steps with the Sharer's; the Punisher's is constant.
  EXPECT_EQ(metricOf(run(50, false), "warmup_end"), MetricValue(50));
  EXPECT_EQ(metricOf(run(120, false), "warmup_end"), MetricValue(120));
  EXPECT_EQ(metricOf(run(50, true), "warmup_end"), std::nullopt);
}

TEST(RunTallyTest, EveryMetricStaysInsideItsBounds) {
  const std::vector<std::vector<StrategyShares>> runs{
      {{1, 0, 0}},
      {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}},
      {{1.0 / 3, 1.0 / 3, 1.0 / 3}, {0.5, 0.5, 0}},
  };
  for (const auto& run : runs) {
    RunTally tally = tallyOf(run);
    tally.addWindowGeneration(run.back(), -2.0, std::vector<StrategyShares>{{1, 0, 0}, {0, 0, 1}});
    for (const RunMetric& metric : kRunMetrics) {
      const MetricValue value = metric.value(tally);
      if (!value) continue;
      EXPECT_GE(*value, metric.bounds.low) << metric.name;
      EXPECT_LE(*value, metric.bounds.high) << metric.name;
    }
  }
}

}  // namespace
}  // namespace quillmere
