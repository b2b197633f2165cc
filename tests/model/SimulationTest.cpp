// The stepping interface: set-up of the groups, and one generation with migration.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "GroupFixtures.h"
#include "model/Migration.h"
#include "model/Simulation.h"

namespace quillmere {
namespace {

using test::drawsBetween;

// Sets up Simulation objects from a ModelParameters and a Random owned by the test, then checks
// the groups and the generator's state after construction and after calls of advance. Expected
// values come from a second generator that replays the same draws, from shares recounted on a
// copy, or from a second set of groups stepped alongside. The state is compared as well as the
// groups, so a change in the number of draws shows up even where the groups still agree.
const GameModeSource kPunishment = [] { return GameMode::Punishment; };

TEST(SimulationSetupTest, DefaultRunDrawsEveryStrategyGroupByGroup) {
  Random rng;
  const Simulation simulation(ModelParameters{}, rng);
  const GroupArray& groups = simulation.groups();

  // 25 groups of 20 members at one draw each make 500, so set-up spends no draw on anything but
  // strategies.
  EXPECT_EQ(drawsBetween(1, rng.state()), 500);
  std::vector<std::int32_t> strategies;
  for (std::int32_t i = 0; i < 5; ++i) strategies.push_back(groups[0].agents[i].strategy);
  // The third draw, for example, is 1291394886 / 2147483647, about 0.601; times 3 that is 1.80,
  // cut to strategy 1.
  EXPECT_EQ(strategies, (std::vector<std::int32_t>{0, 0, 1, 2, 2}));

  // A fresh generator starts from the same state, so the nesting of these loops is the draw order
  // under test: all members of one group before the next group.
  Random replay;
  for (std::int32_t g = 0; g < 25; ++g) {
    for (std::int32_t i = 0; i < 20; ++i) {
      ASSERT_EQ(groups[g].agents[i].strategy, replay.RandomInt(3)) << g << " " << i;
      // Ids restart at 0 in every group, so after set-up an id alone does not identify a member
      // across groups.
      EXPECT_EQ(groups[g].agents[i].id, i);
    }
  }
}

TEST(SimulationSetupTest, RunKeepsItsParametersAndGroupsTheirShares) {
  ModelParameters parameters;
  parameters.ambiguity = 0.25;
  parameters.secondOrderCost = 0.5;
  parameters.conformism = 3.0;
  parameters.baseLine = 0.1;
  parameters.deadWeightLoss = 0.2;
  Random rng(99);
  const Simulation simulation(parameters, rng);
  const GroupArray& groups = simulation.groups();

  for (std::int32_t g = 0; g < 25; ++g) {
    SCOPED_TRACE(g);
    const CGroup& group = groups[g];
    EXPECT_EQ(group.id, g);
    EXPECT_EQ(group.size, 20);
    // computeShares fills in the group it is called on and the groups here are const, so the
    // recount runs on a copy.
    CGroup recount = group;
    recount.computeShares();
    EXPECT_EQ(group.freqGrabber, recount.freqGrabber);
    EXPECT_EQ(group.freqSharer, recount.freqSharer);
    EXPECT_EQ(group.freqPunisher, recount.freqPunisher);
  }
  // The rules read the run's values from its one record.
  const ModelParameters& held = simulation.parameters();
  // Fields not assigned above, such as V and cows, are expected at their default values.
  EXPECT_EQ(held.V, 2);
  EXPECT_EQ(held.fightCost, 3);
  EXPECT_EQ(held.ambiguity, 0.25);
  EXPECT_EQ(held.winConstant, 0.2);
  EXPECT_EQ(held.secondOrderProb, 1.0);
  EXPECT_EQ(held.secondOrderCost, 0.5);
  EXPECT_EQ(held.conformism, 3.0);
  EXPECT_EQ(held.baseLine, 0.1);
  EXPECT_EQ(held.cows, 3.0);
  EXPECT_EQ(held.deadWeightLoss, 0.2);
  EXPECT_EQ(held.gamesPerGeneration, 5);
}

// Row by row on a grid whose side is the whole part of the square root of the count.
TEST(SimulationSetupTest, GroupsStandOnTheGridRowByRow) {
  struct Case {
    std::int32_t nGroups, group, column, row;
  };
  // Column and row are remainder and quotient by the side: group 7 of 20 is 1 * 4 + 3, so column
  // 3, row 1. Ten groups do not fill a square of side 3, and group 9 opens a fourth row.
  const Case cases[] = {
      {25, 7, 2, 1}, {25, 24, 4, 4},  // side 5
      {20, 7, 3, 1},                  // side 4
      {10, 9, 0, 3}, {10, 5, 2, 1},   // side 3
  };
  for (const Case& c : cases) {
    ModelParameters parameters;
    parameters.nGroups = c.nGroups;
    Random rng;
    const Simulation simulation(parameters, rng);
    const CGroup& group = simulation.groups()[c.group];
    EXPECT_EQ(group.column, c.column) << c.nGroups << " groups, group " << c.group;
    EXPECT_EQ(group.row, c.row) << c.nGroups << " groups, group " << c.group;
  }
}

TEST(SimulationSetupTest, TwentyGroupsLeaveTheLastFiveAsConstructed) {
  ModelParameters parameters;
  parameters.nGroups = 20;
  parameters.groupSize = 6;
  const std::int32_t start = 31;
  Random rng(start);
  Simulation simulation(parameters, rng);
  // 20 groups of 6 draw 120 times; the unused groups take no draws.
  EXPECT_EQ(drawsBetween(start, rng.state()), 120);

  const CGroup untouched(0, 0);
  // Stepping comes before the comparison, so advance as well as set-up must leave the unused
  // groups alone.
  for (std::int32_t generation = 0; generation < 3; ++generation) {
    simulation.advance(generation, kPunishment, rng);
  }
  for (std::int32_t g = 20; g < kMaxGroups; ++g) {
    SCOPED_TRACE(g);
    test::expectSameGroup(simulation.groups()[g], untouched);
  }
}

// The random state carries over: a second set-up continues the sequence, and only a fresh
// generator repeats the first run.
TEST(SimulationSetupTest, SecondRunContinuesTheSequence) {
  Random rng;
  // The order of these two declarations matters: the first set-up takes draws 1 to 500, the second
  // 501 to 1000.
  const Simulation first(ModelParameters{}, rng);
  const Simulation second(ModelParameters{}, rng);
  Random restarted;
  const Simulation again(ModelParameters{}, restarted);

  EXPECT_FALSE(first.groups()[0].agents == second.groups()[0].agents);
  EXPECT_EQ(drawsBetween(1, rng.state()), 1000);
  test::expectSameGroups(again.groups(), first.groups());
}

// advance is the generation step followed by migration, unless the rate is 0 or there is
// one group.
TEST(SimulationAdvanceTest, GenerationThenMigration) {
  struct Case {
    const char* name;
    std::int32_t nGroups;
    double migrationRate;
    bool migrates;
  };
  // A negative rate starts no swap, but migrate still shuffles and draws, so it differs from rate
  // 0, where the call must be left out entirely.
  const Case cases[] = {
      {"defaults", 25, 0.1, true},
      {"no migration at rate 0", 25, 0.0, false},
      {"negative rate still migrates", 4, -0.1, true},
      {"one group", 1, 0.1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelParameters parameters;
    parameters.nGroups = c.nGroups;
    parameters.groupSize = 8;
    parameters.migrationRate = c.migrationRate;
    parameters.competitionInterval = 2;
    Random rng(123);
    Simulation simulation(parameters, rng);
    // Copied after set-up, with the second generator started from the state reached there, so both
    // sides enter generation 0 alike.
    auto expected = test::copyOf(simulation.groups());
    Random expectedRng(rng.state());

    for (std::int32_t generation = 0; generation < 3; ++generation) {
      simulation.advance(generation, kPunishment, rng);
      runGeneration(*expected, parameters, generation, kPunishment, expectedRng);
      // Migration follows each generation on the same generator; running it first, or once at the
      // end, would hand the draws to other steps.
      if (c.migrates) migrate(*expected, parameters, expectedRng);
    }

    test::expectSameGroups(simulation.groups(), *expected);
    EXPECT_EQ(rng.state(), expectedRng.state());
  }
}

// A whole run must not depend on how the generator fills its block: every stretch of draws,
// refill and jump of a default run in both games, on each vector fill against the portable.
TEST(SimulationAdvanceTest, RunIsTheSameOnEveryFillOfTheGenerator) {
  std::vector<Random::Fill> vectorFills;
  if (Random::avx2Available()) vectorFills.push_back(Random::Fill::Avx2);
  if (Random::avx512Available()) vectorFills.push_back(Random::Fill::Avx512);
  // Without a vector fill the loops below would compare nothing and the test would pass empty, so
  // it reports a skip.
  if (vectorFills.empty()) GTEST_SKIP() << "this processor has no AVX2 or AVX-512";
  const GameModeSource kProperty = [] { return GameMode::Property; };
  for (const Random::Fill fill : vectorFills) {
    for (const GameModeSource* mode : {&kPunishment, &kProperty}) {
      // Each simulation has its own generator, both from the same start state, so only the fill
      // differs between them.
      Random vector(Random::kStartState, fill);
      Random portable(Random::kStartState, Random::Fill::Portable);
      Simulation withVector(ModelParameters{}, vector);
      Simulation withPortable(ModelParameters{}, portable);
      for (std::int32_t generation = 0; generation < 300; ++generation) {
        withVector.advance(generation, *mode, vector);
        withPortable.advance(generation, *mode, portable);
      }
      test::expectSameGroups(withVector.groups(), withPortable.groups());
      EXPECT_EQ(vector.state(), portable.state()) << "fill " << static_cast<int>(fill);
    }
  }
}

}  // namespace
}  // namespace quillmere
