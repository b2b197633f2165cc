// The generation step: pairing, mutation, resets and the order of the five phases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "GroupFixtures.h"
#include "StepByStepPairing.h"
#include "model/Assimilation.h"
#include "model/Generation.h"
#include "model/GroupCompetition.h"
#include "model/StrategyUpdating.h"

namespace quillmere {
namespace {

using test::anyDraw;
using test::atLeast;
using test::below;
using test::drawsBetween;
using test::pairMembers;
using test::pick;

// A game mode source is a callable that runGeneration asks for the mode; this one gives the same
// answer each time.
const GameModeSource kPunishment = [] { return GameMode::Punishment; };

// One group of the given members' count, no mutation, with the given games and interval.
ModelParameters oneGroup(std::int32_t groupSize, std::int32_t games, std::int32_t interval) {
  ModelParameters parameters;
  parameters.nGroups = 1;
  parameters.groupSize = groupSize;
  parameters.gamesPerGeneration = games;
  parameters.competitionInterval = interval;
  // A rate of zero changes no strategy, but mutate still takes one draw per member, which the draw
  // counts below include.
  parameters.mutationRate = 0.0;
  return parameters;
}

// ---- pairMembers -------------------------------------------------------------------------

void expectMutualPairs(const CGroup& group) {
  // Holds for even sizes only: in an odd group one member is its own partner and EXPECT_NE would
  // fail. The range checks are fatal because the partner is used as an index right after them.
  for (std::int32_t i = 0; i < group.size; ++i) {
    const std::int32_t p = group.agents[i].partner;
    ASSERT_GE(p, 0) << "member " << i;
    ASSERT_LT(p, group.size) << "member " << i;
    EXPECT_NE(p, i);
    EXPECT_EQ(group.agents[p].partner, i) << "member " << i;
  }
}

TEST(PairMembersTest, PartnersFollowTheDraws) {
  struct Case {
    std::int32_t size;
    std::vector<test::DrawTest> draws;
    std::vector<std::int32_t> partners;
  };
  // The lowest unpaired member takes a partner from a pool of the others in ascending order. In
  // the fifth case member 0 takes entry 1 of 1 to 5, which is 2; member 1 takes entry 2 of 3, 4,
  // 5, which is 5; member 3 is left with 4. A pool of one entry still costs a draw.
  const Case cases[] = {
      {4, {pick(0, 3), anyDraw()}, {1, 0, 3, 2}},
      {4, {pick(1, 3), anyDraw()}, {2, 3, 0, 1}},
      {4, {pick(2, 3), anyDraw()}, {3, 2, 1, 0}},
      {6, {pick(4, 5), pick(0, 3), anyDraw()}, {5, 2, 1, 4, 3, 0}},
      {6, {pick(1, 5), pick(2, 3), anyDraw()}, {2, 5, 0, 4, 3, 1}},
      // Odd sizes: the last member finds the pool empty, still draws, and pairs with itself.
      {3, {pick(1, 2), anyDraw()}, {2, 1, 0}},
      {3, {pick(0, 2), anyDraw()}, {1, 0, 2}},
      {1, {anyDraw()}, {0}},
      {0, {}, {}},
  };
  for (const Case& c : cases) {
    // The loop variable refers into the array, so its distance from the array's start is the case
    // number.
    SCOPED_TRACE(::testing::Message() << "case " << (&c - cases) << ", size " << c.size);
    CGroup group = test::makeGroup(std::vector<std::int32_t>(c.size, Sharer));
    // 99 is outside every group here, so a member that pairMembers skipped keeps a partner no case
    // expects.
    for (std::int32_t i = 0; i < c.size; ++i) group.agents[i].partner = 99;  // stale partners
    const std::int32_t start = test::stateWithDraws(c.draws);
    Random rng(start);

    pairMembers(group, rng);

    EXPECT_EQ(test::partnersOf(group), c.partners);
    EXPECT_EQ(drawsBetween(start, rng.state()), static_cast<std::int64_t>(c.draws.size()));
  }
}

TEST(PairMembersTest, TwentyMembersMakeTenMutualPairsWithTenDraws) {
  // These starts are not picked to fit the draws: the count and the mutual pairs must hold
  // whatever the generator gives.
  for (const std::int32_t start : {1, 48271, 987654321, 2147483646}) {
    SCOPED_TRACE(start);
    CGroup group = test::makeGroup(10, 5, 5);
    Random rng(start);

    pairMembers(group, rng);

    EXPECT_EQ(drawsBetween(start, rng.state()), 10);
    // Member 0 takes entry trunc(u * 19) of the pool 1 .. 19.
    EXPECT_EQ(group.agents[0].partner,
              1 + static_cast<std::int32_t>(test::drawsFrom(start, 1)[0] * 19));
    expectMutualPairs(group);
  }
}

// A run's largest group, and a whole group of all 100 member slots in the pool.
TEST(PairMembersTest, LargestGroupsMakeHalfAsManyPairsWithOneDrawEach) {
  // Both sizes must be even for expectMutualPairs and for the exact half in the draw count.
  for (const std::int32_t size : {kMaxGroupSize, kMemberSlots}) {
    SCOPED_TRACE(::testing::Message() << "size " << size);
    CGroup group = test::makeGroup(std::vector<std::int32_t>(size, Grabber));
    const std::int32_t start = 271828;
    Random rng(start);
    pairMembers(group, rng);
    EXPECT_EQ(drawsBetween(start, rng.state()), size / 2);
    expectMutualPairs(group);
  }
}

// ---- mutate ------------------------------------------------------------------------------

TEST(MutateTest, OneDrawPerMemberAndASecondForEachMutation) {
  struct Case {
    const char* name;
    double rate;
    std::vector<test::DrawTest> draws;
    std::vector<std::int32_t> strategies;
  };
  // A member mutates if its first draw is strictly below the rate, and its second draw follows at
  // once, before the next member's first. In the first case member 0 draws below 0.5 and then code
  // 2, member 1 stays, and member 2 draws code 0. Rates outside 0 to 1 act like the nearer end,
  // and no rate saves the first draw.
  const Case cases[] = {
      {"two mutate",
       0.5,
       {below(0.5), pick(2, 3), atLeast(0.5), below(0.5), pick(0, 3)},
       {Punisher, Sharer, Grabber}},
      {"mutation to the same code",
       0.5,
       {below(0.5), pick(0, 3), atLeast(0.5), atLeast(0.5)},
       {Grabber, Sharer, Punisher}},
      {"rate zero", 0.0, {anyDraw(), anyDraw(), anyDraw()}, {Grabber, Sharer, Punisher}},
      {"negative rate", -1.0, {anyDraw(), anyDraw(), anyDraw()}, {Grabber, Sharer, Punisher}},
      {"rate one",
       1.0,
       {anyDraw(), pick(1, 3), anyDraw(), pick(1, 3), anyDraw(), pick(1, 3)},
       {Sharer, Sharer, Sharer}},
      {"rate above one",
       2.0,
       {anyDraw(), pick(2, 3), anyDraw(), pick(2, 3), anyDraw(), pick(0, 3)},
       {Punisher, Punisher, Grabber}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CGroup group = test::makeGroup({Grabber, Sharer, Punisher});
    const std::int32_t start = test::stateWithDraws(c.draws);
    Random rng(start);

    mutate(group, c.rate, rng);

    EXPECT_EQ(test::strategiesOf(group), c.strategies);
    EXPECT_EQ(drawsBetween(start, rng.state()), static_cast<std::int64_t>(c.draws.size()));
  }
}

TEST(MutateTest, TwentyMembersAtRateOneFifth) {
  for (const std::int32_t start : {1, 5555, 1234567890}) {
    SCOPED_TRACE(start);
    CGroup group = test::makeGroup(std::vector<std::int32_t>(20, Sharer));
    Random rng(start);

    mutate(group, 0.2, rng);

    // Walk the same draws: 20 plus one per member whose first draw falls below 0.2.
    const std::vector<double> u = test::drawsFrom(start, 40);
    // Counts the draws used so far. The 40 values fetched are enough for the extreme case, in
    // which all 20 members mutate and take two each.
    std::size_t next = 0;
    std::vector<std::int32_t> expected;
    for (int i = 0; i < 20; ++i) {
      // The condition is evaluated before the chosen branch, so the first next++ reads the
      // member's mutation draw and the second one its new code.
      expected.push_back(u[next++] < 0.2 ? static_cast<std::int32_t>(u[next++] * 3) : Sharer);
    }
    EXPECT_EQ(test::strategiesOf(group), expected);
    EXPECT_EQ(drawsBetween(start, rng.state()), static_cast<std::int64_t>(next));
    // If nobody mutated, the second draw would go untested and the test would pass for too little
    // reason.
    EXPECT_GT(next, 20u) << "choose a start whose draws mutate someone";
  }
}

// ---- competition interval ----------------------------------------------------------------

TEST(CompetitionDueTest, IntervalAndGeneration) {
  struct Case {
    std::int32_t interval;
    std::vector<std::int32_t> dueIn;  // among generations 0 .. 7
  };
  // Generation 0 is due for every interval but 0, which turns competition off. An interval of -1
  // is due each time, since the remainder is always 0; with 3, the generations 0, 3 and 6 leave no
  // remainder.
  const Case cases[] = {
      {0, {}},     {1, {0, 1, 2, 3, 4, 5, 6, 7}},  {2, {0, 2, 4, 6}}, {3, {0, 3, 6}},
      {4, {0, 4}}, {-1, {0, 1, 2, 3, 4, 5, 6, 7}},
  };
  for (const Case& c : cases) {
    std::vector<std::int32_t> due;
    for (std::int32_t generation = 0; generation < 8; ++generation) {
      if (competitionDue(c.interval, generation)) due.push_back(generation);
    }
    EXPECT_EQ(due, c.dueIn) << "interval " << c.interval;
  }
}

// One group of two Grabbers, no games, no mutation: updating and mutation take two draws
// each; a contest adds three (offset, match, contest), so the draw count shows the calls.
TEST(RunGenerationTest, GroupCompetitionRunsInTheGenerationsTheIntervalSelects) {
  struct Case {
    std::int32_t interval;
    std::vector<std::int32_t> contestIn;
  };
  const Case cases[] = {
      {0, {}},
      {1, {0, 1, 2, 3, 4, 5, 6}},
      {3, {0, 3, 6}},
      {-1, {0, 1, 2, 3, 4, 5, 6}},
  };
  for (const Case& c : cases) {
    std::vector<std::int32_t> contestIn;
    for (std::int32_t generation = 0; generation < 7; ++generation) {
      // Each generation starts from a new group and its own start state, so no draw count depends
      // on the generation before.
      auto groups = test::makeGroupArray();
      (*groups)[0] = test::makeGroup({Grabber, Grabber});
      const std::int32_t start = 777 + generation;
      Random rng(start);

      runGeneration(*groups, oneGroup(2, 0, c.interval), generation, kPunishment, rng);

      const std::int64_t draws = drawsBetween(start, rng.state());
      // With a Grabber share of 1 each member draws its own strategy and needs no model draw,
      // hence 2 + 2 = 4 draws, or 7 with a contest. The check is fatal so that an unexpected count
      // is not taken for a generation without a contest.
      ASSERT_TRUE(draws == 4 || draws == 7) << draws << " draws";
      if (draws == 7) contestIn.push_back(generation);
    }
    EXPECT_EQ(contestIn, c.contestIn) << "interval " << c.interval;
  }
}

// ---- runGeneration -----------------------------------------------------------------------

// The five phases, one after the other, each over the groups in index order.
void replayGeneration(GroupArray& groups, const ModelParameters& p, std::int32_t generation,
                      GameMode mode, Random& rng) {
  // Serves as the expected result for runGeneration. It must take its draws in exactly the same
  // order, so a change of order in the generation step has to be made here as well.
  const std::int32_t nGroups = p.nGroups;
  // A group plays all its passes before the next group begins; playing pass by pass over the
  // groups would hand the draws to other members.
  for (std::int32_t k = 0; k < nGroups; ++k) {
    for (std::int32_t pass = 0; pass < p.gamesPerGeneration; ++pass) {
      pairMembers(groups[k], rng);
      if (mode == GameMode::Punishment) {
        test::playPunishmentGame(groups[k], p, rng);
      } else {
        test::playPropertyGame(groups[k], p, rng);
      }
    }
    // The mean is taken before the competition, which may change payoffs, so it describes the
    // games alone.
    groups[k].computeMeanPayoff();
    groups[k].computeShares();
  }
  // The test for 0 comes first because a remainder by zero is undefined.
  if (p.competitionInterval != 0 && generation % p.competitionInterval == 0) {
    groupCompetition(groups, p, rng);
  }
  CGroup merged(0, 0);
  // Groups that did not win go first. A defeated group copies from its conqueror's members, which
  // must still be those that fought; once the winners were updated and mutated, it would imitate
  // the wrong strategies.
  for (std::int32_t k = 0; k < nGroups; ++k) {
    // Tested before undefeated, so a group with both marks is left to the loop for winners.
    if (groups[k].victorious) continue;
    if (groups[k].undefeated) {
      updateStrategies(groups[k], p, rng);
    } else {
      assimilateDefeated(groups, k, p, merged, rng);
    }
    // Mutation follows each group's own update, so the draws of the two steps alternate from group
    // to group.
    mutate(groups[k], p.mutationRate, rng);
  }
  for (std::int32_t k = 0; k < nGroups; ++k) {
    if (!groups[k].victorious) continue;
    updateStrategies(groups[k], p, rng);
    mutate(groups[k], p.mutationRate, rng);
  }
  for (std::int32_t k = 0; k < nGroups; ++k) {
    // Computed again because updating and mutation have changed the members. The mean is not, so
    // it keeps the value from the games.
    groups[k].computeShares();
    resetMembers(groups[k]);
    resetContestFlags(groups[k]);
  }
}

struct RunConfig {
  const char* name;
  std::int32_t nGroups;
  std::int32_t groupSize;
  std::int32_t games;
  std::int32_t interval;
  std::int32_t generation;
  GameMode mode;
  double mutationRate;
  double ambiguity;
  double secondOrderCost;
  double conformism;
  double baseLine;
  double deadWeightLoss;
};

// Copies every setting of a case that the model needs; the generation number and the mode go to
// runGeneration as separate arguments.
ModelParameters parametersOf(const RunConfig& c) {
  ModelParameters parameters;
  parameters.nGroups = c.nGroups;
  parameters.groupSize = c.groupSize;
  parameters.gamesPerGeneration = c.games;
  parameters.competitionInterval = c.interval;
  parameters.mutationRate = c.mutationRate;
  parameters.ambiguity = c.ambiguity;
  parameters.secondOrderCost = c.secondOrderCost;
  parameters.conformism = c.conformism;
  parameters.baseLine = c.baseLine;
  parameters.deadWeightLoss = c.deadWeightLoss;
  return parameters;
}

std::unique_ptr<GroupArray> groupsFor(const RunConfig& c, std::int32_t strategyState) {
  // The starting strategies come from a generator of their own, so building the groups does not
  // shift the draws of the run under test. The same state also gives the same groups again.
  Random strategies(strategyState);
  return test::randomGroups(c.nGroups, c.groupSize, strategies);
}

GameModeSource constantMode(GameMode mode) {
  // The mode is captured by value, since the returned function outlives the parameter.
  return [mode] { return mode; };
}

TEST(RunGenerationTest, PhasesRunInOrder) {
  // The intervals cover each path: 1 and -1 hold a contest, so does 2 in generation 4, while 3 in
  // generation 1 leaves a remainder of 1 and holds none.
  const RunConfig configs[] = {
      {"25 groups, punishment", 25, 20, 5, 1, 0, GameMode::Punishment, 0.2, 0.0, 0.0, 1.0, 0.0,
       0.0},
      {"25 groups, property", 25, 20, 5, 2, 4, GameMode::Property, 0.2, 0.3, 0.5, 2.0, 0.1, 0.25},
      {"no contest this generation", 9, 4, 3, 3, 1, GameMode::Punishment, 0.1, 0.0, 0.0, 1.0, 0.0,
       0.0},
      {"4 groups, every generation", 4, 6, 2, -1, 5, GameMode::Property, 0.05, 1.0, 0.0, 3.0, 0.0,
       0.0},
  };
  for (const RunConfig& c : configs) {
    SCOPED_TRACE(c.name);
    auto groups = groupsFor(c, 424242);
    auto expected = test::copyOf(*groups);
    const std::int32_t start = 31337;
    // Two generators with the same start, one for each side, so that both see the same draws.
    Random rng(start);
    Random replayRng(start);

    runGeneration(*groups, parametersOf(c), c.generation, constantMode(c.mode), rng);
    replayGeneration(*expected, parametersOf(c), c.generation, c.mode, replayRng);

    test::expectSameGroups(*groups, *expected);
    // Equal states show that both sides took the same draws to the end, even where an extra one
    // would have changed no member.
    EXPECT_EQ(rng.state(), replayRng.state());
  }
}

// With three groups a group may be matched with itself: it is then both victorious and
// defeated, and must be handled once, as a winner.
TEST(RunGenerationTest, GroupThatBeatItselfIsUpdatedAsAWinner) {
  const RunConfig c{"3 groups", 3, 4, 2, 1, 0, GameMode::Punishment, 0.2, 0.0, 0.0, 1.0, 0.0, 0.5};
  std::int32_t start = 2024;
  bool found = false;
  // Tries one start after another until the contest gives the wanted outcome. The probe repeats
  // only the games and the contest, with the same groups and the same order of draws as
  // runGeneration; otherwise the start it finds would lead to another outcome there.
  for (int attempt = 0; attempt < 1000 && !found; ++attempt) {
    start = Random::nextState(start);
    auto probe = groupsFor(c, 99);
    Random rng(start);
    for (std::int32_t k = 0; k < 3; ++k) {
      for (std::int32_t pass = 0; pass < c.games; ++pass) {
        pairMembers((*probe)[k], rng);
        test::playPunishmentGame((*probe)[k], parametersOf(c), rng);
      }
      (*probe)[k].computeMeanPayoff();
    }
    groupCompetition(*probe, parametersOf(c), rng);
    // A self-contest beside an ordinary one, so that a defeated group is assimilated too.
    bool selfContest = false;
    bool defeated = false;
    for (std::int32_t k = 0; k < 3; ++k) {
      const CGroup& g = (*probe)[k];
      // A self-contest shows as a group that is both victorious and defeated and names itself as
      // its conqueror.
      selfContest = selfContest || (g.victorious && !g.undefeated && g.conqueror == k);
      // A group that lost without winning is the kind that the generation passes to
      // assimilateDefeated.
      defeated = defeated || (!g.victorious && !g.undefeated);
    }
    found = selfContest && defeated;
  }
  // Without this check a failed search would go on with the last start tried, and the comparison
  // would pass without a self-contest in it.
  ASSERT_TRUE(found);

  // The groups are built again from state 99, because the probe has already played and fought with
  // its copy.
  auto groups = groupsFor(c, 99);
  auto expected = test::copyOf(*groups);
  Random rng(start);
  Random replayRng(start);
  runGeneration(*groups, parametersOf(c), 0, constantMode(c.mode), rng);
  replayGeneration(*expected, parametersOf(c), 0, c.mode, replayRng);
  test::expectSameGroups(*groups, *expected);
  EXPECT_EQ(rng.state(), replayRng.state());
}

// One group [Grabber, Sharer], no games: the self-contest takes three draws; as a winner the
// group is updated by updateStrategies, which names the members themselves (0, 1) as models
// and stages nextStrategy; assimilation would name the merged slots 2 and 3 instead.
TEST(RunGenerationTest, SelfContestedGroupIsNotAssimilated) {
  auto groups = test::makeGroupArray();
  CGroup& group = (*groups)[0] = test::makeGroup({Grabber, Sharer});
  ModelParameters parameters = oneGroup(2, 0, 1);
  parameters.deadWeightLoss = 0.5;
  // Neither value can come from a correct run: partner 5 is outside the group and its merged
  // slots, and 9 is not a strategy code. If the update were skipped, they would remain.
  for (std::int32_t i = 0; i < 2; ++i) {
    group.agents[i].partner = 5;
    group.agents[i].nextStrategy = 9;
  }
  // offset, match, contest; model choice: each member draws its own strategy; mutation.
  const std::int32_t start = test::stateWithDraws(
      {anyDraw(), anyDraw(), anyDraw(), below(0.5), atLeast(0.5), anyDraw(), anyDraw()});
  Random rng(start);

  runGeneration(*groups, parameters, 0, kPunishment, rng);

  // The end-of-generation reset leaves partner and nextStrategy alone, which is why the path taken
  // can still be read here.
  EXPECT_EQ(test::partnersOf(group), (std::vector<std::int32_t>{0, 1}));
  // The shares are one half each. A draw below 0.5 gives member 0 its own Grabber and one from 0.5
  // on gives member 1 its own Sharer, so neither needs a draw for a model.
  EXPECT_EQ(group.agents[0].nextStrategy, Grabber);
  EXPECT_EQ(group.agents[1].nextStrategy, Sharer);
  // Three draws for the contest, two for the strategies and two for mutation.
  EXPECT_EQ(drawsBetween(start, rng.state()), 7);
}

TEST(RunGenerationTest, EveryGroupIsResetAndKeepsItsGamesMean) {
  const RunConfig c{"4 groups", 4, 6, 2, 1, 0, GameMode::Punishment, 0.2, 0.0, 0.5, 1.0, 0.25, 0.0};
  auto groups = groupsFor(c, 8080);
  for (std::int32_t g = 0; g < 4; ++g) {
    (*groups)[g].meanPayoff = 123.0;  // stale, from an earlier generation
  }
  (*groups)[7].meanPayoff = 11.0;  // an unused record must stay as it is
  // Copied after the stale means are set, so it also holds the 11.0 of record 7.
  const auto before = test::copyOf(*groups);
  const std::int32_t start = 4711;

  // The mean of the games alone, before spoils and base line.
  auto played = test::copyOf(*groups);
  // The games are the first phase, so a generator with the run's start repeats exactly the draws
  // that the run spends on them.
  Random playRng(start);
  for (std::int32_t k = 0; k < 4; ++k) {
    for (std::int32_t pass = 0; pass < c.games; ++pass) {
      pairMembers((*played)[k], playRng);
      test::playPunishmentGame((*played)[k], parametersOf(c), playRng);
    }
    (*played)[k].computeMeanPayoff();
  }

  Random rng(start);
  runGeneration(*groups, parametersOf(c), 0, kPunishment, rng);

  for (std::int32_t g = 0; g < 4; ++g) {
    SCOPED_TRACE(g);
    CGroup& group = (*groups)[g];
    // The comparison fails if the stale 123.0 survives, and also if the mean is taken after the
    // payoffs were changed or reset.
    EXPECT_EQ(group.meanPayoff, (*played)[g].meanPayoff);
    for (std::int32_t i = 0; i < group.size; ++i) {
      EXPECT_EQ(group.agents[i].payoff, 0.0);
      EXPECT_FALSE(group.agents[i].handled);
    }
    EXPECT_TRUE(group.undefeated);
    EXPECT_FALSE(group.victorious);
    // 0 is also a valid group index, so the two contest indices mean something only together with
    // the flags checked above.
    EXPECT_EQ(group.conqueror, 0);
    EXPECT_EQ(group.conquered, 0);
    EXPECT_FALSE(group.paired);
    EXPECT_EQ(group.size, 6);
    // The stored shares are read first because computeShares overwrites them. Equality then shows
    // that they describe the members as mutation left them.
    const double grabber = group.freqGrabber;
    const double sharer = group.freqSharer;
    const double punisher = group.freqPunisher;
    group.computeShares();
    EXPECT_EQ(grabber, group.freqGrabber);
    EXPECT_EQ(sharer, group.freqSharer);
    EXPECT_EQ(punisher, group.freqPunisher);
  }
  // The records from nGroups on take no part and must not be touched, record 7 with its marked
  // mean among them.
  for (std::int32_t g = 4; g < kMaxGroups; ++g) {
    SCOPED_TRACE(g);
    test::expectSameGroup((*groups)[g], (*before)[g]);
  }
}

// ---- game mode ---------------------------------------------------------------------------

// Two Grabbers, one pass, no ambiguity: the punishment game makes them fight (2 - 3), the
// property game gives the owner the resource (2 + 0), so the mean names the game used.
class GameModeTest : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  // Replacing the whole record also drops the mean of the generation before.
  void reset() { (*groups)[0] = test::makeGroup({Grabber, Grabber}); }
  double meanAfterGeneration(std::int32_t games, const GameModeSource& mode) {
    // Interval 0 keeps contests out, so the games alone decide the mean.
    runGeneration(*groups, oneGroup(2, games, 0), 0, mode, rng);
    return (*groups)[0].meanPayoff;
  }

  std::unique_ptr<GroupArray> groups = test::makeGroupArray();
  Random rng{606};
};

TEST_F(GameModeTest, SelectedModeDecidesTheGame) {
  // A fight costs the pair 2 - 3 = -1 in total, which is -0.5 per member. Owned property brings 2
  // in total, or 1.0 per member.
  EXPECT_EQ(meanAfterGeneration(1, constantMode(GameMode::Punishment)), -0.5);
  reset();
  EXPECT_EQ(meanAfterGeneration(1, constantMode(GameMode::Property)), 1.0);
}

TEST_F(GameModeTest, ModeIsAskedBeforeEveryPass) {
  int calls = 0;
  // Captures the counter by reference, so the calls made inside runGeneration can be counted
  // outside. The first call gives Punishment, the second Property.
  const GameModeSource alternating = [&calls] {
    return calls++ % 2 == 0 ? GameMode::Punishment : GameMode::Property;
  };
  // One fight (-1 in total) and one owned resource (+2 in total) over two members.
  EXPECT_EQ(meanAfterGeneration(2, alternating), 0.5);
  EXPECT_EQ(calls, 2);
}

TEST_F(GameModeTest, SwitchBetweenGenerationsTakesEffectInTheNext) {
  GameMode selected = GameMode::Punishment;
  // The reference lets one and the same source follow a later change of selected.
  const GameModeSource window = [&selected] { return selected; };
  // Three fights make -3 in total, so -1.5 per member.
  EXPECT_EQ(meanAfterGeneration(3, window), -1.5);
  selected = GameMode::Property;
  // Three owned resources make 6 in total, so 3.0 per member. No reset() is needed in between: the
  // generation before has set the payoffs back to 0, so its losses do not carry over.
  EXPECT_EQ(meanAfterGeneration(3, window), 3.0);
}

TEST(RunGenerationGameModeTest, AskedOncePerGroupAndPass) {
  for (const std::int32_t games : {5, 1, 0, -2}) {
    // A separate generator for the strategies keeps the setup apart from the run's draws.
    Random setup(5);
    auto groups = test::randomGroups(3, 4, setup);
    int calls = 0;
    const GameModeSource counting = [&calls] {
      ++calls;
      return GameMode::Property;
    };
    Random rng(17);
    ModelParameters parameters;
    parameters.nGroups = 3;
    parameters.groupSize = 4;
    parameters.gamesPerGeneration = games;
    runGeneration(*groups, parameters, 0, counting, rng);
    // A second generation shows that the source is asked anew each time and its answer is not
    // kept.
    runGeneration(*groups, parameters, 1, counting, rng);
    // Two generations of three groups: 5 games give 30 calls, and 0 or a negative number gives
    // none, which is why games is clamped at 0.
    EXPECT_EQ(calls, 2 * 3 * std::max(games, 0)) << games << " games";
    if (games <= 0) {
      // Without games the payoffs stay at 0, and so must the mean.
      for (std::int32_t g = 0; g < 3; ++g) EXPECT_EQ((*groups)[g].meanPayoff, 0.0);
    }
  }
}

}  // namespace
}  // namespace quillmere
