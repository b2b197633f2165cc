// Group competition: matching on the torus, one contest per pair, the winning probability
// and the spoils.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "GroupFixtures.h"
#include "model/GroupCompetition.h"
#include "model/Torus.h"

namespace quillmere {
namespace {

using test::anyDraw;
using test::atLeast;
using test::below;
using test::between;
using test::drawsBetween;
using test::pick;

// The defaults with n groups in use.
ModelParameters groupsInUse(std::int32_t n) {
  ModelParameters parameters;
  parameters.nGroups = n;
  return parameters;
}

TEST(SpoilsTest, WinnerGainsWhatTheLossLeavesLoserPaysTheCows) {
  struct Case {
    double cows, deadWeightLoss;
    double gain, pay;
  };
  const Case cases[] = {{3.0, 0.0, 3.0, -3.0}, {2.0, 0.25, 1.5, -2.0}, {3.0, 1.0, 0.0, -3.0}};
  for (const Case& c : cases) {
    CGroup winner = test::makeGroup({Grabber, Sharer});
    CGroup loser = test::makeGroup({Grabber, Sharer});
    for (CGroup* g : {&winner, &loser}) test::setPayoffs(*g, {1.0, -1.0});
    ModelParameters parameters;
    parameters.cows = c.cows;
    parameters.deadWeightLoss = c.deadWeightLoss;
    gainSpoils(winner, parameters);
    paySpoils(loser, parameters);
    EXPECT_EQ(test::payoffsOf(winner), (std::vector<double>{1.0 + c.gain, -1.0 + c.gain}));
    EXPECT_EQ(test::payoffsOf(loser), (std::vector<double>{1.0 + c.pay, -1.0 + c.pay}));
  }
}

// Every group holds two members with payoff 0 and its given mean; members' payoffs show the
// spoils (+3 / -3 with the defaults).
class GroupCompetitionFixture : public ::testing::Test {
 protected:
  void build(std::int32_t n, const std::vector<double>& means) {
    for (std::int32_t g = 0; g < n; ++g) {
      CGroup& group = (*groups)[g] = test::makeGroup({Grabber, Sharer});
      group.id = g;
      group.meanPayoff = means[g];
      group.opponent = 77;
    }
  }
  std::unique_ptr<GroupArray> groups = test::makeGroupArray();
};

// 4 groups on a side of 2: neighbour lists 0: (1,1,2,2), 1: (0,0,3,3), 2: (3,3,0,0), 3: (2,2,1,1).
// Draws: offset, the first visited group's match, the next unmatched group's match (two
// candidates left), then one contest per pair in order of the lower index.
struct ContestCase {
  const char* name;
  std::vector<double> means;
  std::vector<test::DrawTest> draws;
  std::vector<std::int32_t> opponents;
  std::vector<bool> won;
};

void PrintTo(const ContestCase& c, std::ostream* os) { *os << c.name; }

class FourGroupContestTest : public GroupCompetitionFixture,
                             public ::testing::WithParamInterface<ContestCase> {};

TEST_P(FourGroupContestTest, WinnersLosersAndDraws) {
  const ContestCase& c = GetParam();
  build(4, c.means);
  const std::int32_t start = test::stateWithDraws(c.draws);
  Random rng(start);

  groupCompetition(*groups, groupsInUse(4), rng);

  EXPECT_EQ(drawsBetween(start, rng.state()), 5);
  for (std::int32_t g = 0; g < 4; ++g) {
    SCOPED_TRACE(g);
    const CGroup& group = (*groups)[g];
    const std::int32_t other = c.opponents[g];
    EXPECT_EQ(group.opponent, other);
    EXPECT_FALSE(group.paired);
    EXPECT_EQ(group.victorious, c.won[g]);
    EXPECT_EQ(group.undefeated, c.won[g]);
    if (c.won[g]) {
      EXPECT_EQ(group.conquered, other);
      EXPECT_EQ(test::payoffsOf(group), (std::vector<double>{3.0, 3.0}));
    } else {
      EXPECT_EQ(group.conqueror, other);
      EXPECT_EQ(test::payoffsOf(group), (std::vector<double>{-3.0, -3.0}));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FourGroupContestTest,
    ::testing::Values(
        // Offset 0: group 0 takes 1, group 2 takes 3. Equal means: the higher index wins below
        // 1/2, the lower from 1/2 on; the pair (0, 1) draws first.
        ContestCase{"EqualMeansHigherIndexWinsBelowHalf",
                    {0, 0, 0, 0},
                    {pick(0, 4), pick(1, 4), anyDraw(), below(0.5), below(0.5)},
                    {1, 0, 3, 2},
                    {false, true, false, true}},
        ContestCase{"EqualMeansLowerIndexWinsFromHalf",
                    {0, 0, 0, 0},
                    {pick(0, 4), pick(1, 4), anyDraw(), below(0.5), atLeast(0.5)},
                    {1, 0, 3, 2},
                    {false, true, true, false}},
        // Offset 3: group 3 takes 1, then group 0 has only 2 left. Pairs (0,2) and (1,3).
        ContestCase{"OffsetThreeEqualMeans",
                    {0, 0, 0, 0},
                    {pick(3, 4), pick(2, 4), anyDraw(), below(0.5), atLeast(0.5)},
                    {2, 3, 0, 1},
                    {false, true, true, false}},
        // A difference of 1.5 makes p = 1: the better group wins even with draws near 1,
        // whether it has the lower index (0 against 2) or the higher (3 against 1).
        ContestCase{"LowerIndexBetterByOneAndAHalf",
                    {1.5, 0, 0, 1.5},
                    {pick(0, 4), pick(3, 4), anyDraw(), atLeast(0.99), atLeast(0.99)},
                    {2, 3, 0, 1},
                    {true, false, false, true}},
        // A difference of 0.75 gives the better group p = 0.75.
        ContestCase{"BetterByThreeQuartersWinsBelowThreeQuarters",
                    {0.75, 0, 0, 0.75},
                    {pick(0, 4), pick(0, 4), anyDraw(), below(0.75), between(0.25, 0.75)},
                    {1, 0, 3, 2},
                    {true, false, false, true}},
        ContestCase{"BetterByThreeQuartersLosesFromThreeQuarters",
                    {0.75, 0, 0, 0.75},
                    {pick(0, 4), pick(0, 4), anyDraw(), atLeast(0.75), atLeast(0.75)},
                    {1, 0, 3, 2},
                    {false, true, true, false}}),
    [](const ::testing::TestParamInfo<ContestCase>& info) { return std::string(info.param.name); });

// Five groups on a side of 2; from offset 0 groups 0-1 and 2-3 pair up, and group 4, whose
// neighbours (0, 0, 2, 1) are all taken, is left out without a draw.
TEST_F(GroupCompetitionFixture, GroupWithAllNeighboursMatchedSitsOut) {
  build(5, {0, 0, 0, 0, 0});
  (*groups)[4].conqueror = 9;
  (*groups)[4].conquered = 8;
  const std::int32_t start =
      test::stateWithDraws({pick(0, 5), pick(0, 4), pick(0, 3), anyDraw(), anyDraw()});
  Random rng(start);

  groupCompetition(*groups, groupsInUse(5), rng);

  EXPECT_EQ(drawsBetween(start, rng.state()), 5);
  const CGroup& idle = (*groups)[4];
  EXPECT_TRUE(idle.undefeated);
  EXPECT_FALSE(idle.victorious);
  EXPECT_EQ(idle.conqueror, 9);
  EXPECT_EQ(idle.conquered, 8);
  EXPECT_EQ(idle.opponent, 77);
  EXPECT_EQ(test::payoffsOf(idle), (std::vector<double>{0.0, 0.0}));
  EXPECT_EQ((*groups)[0].opponent, 1);
  EXPECT_EQ((*groups)[2].opponent, 3);
}

// With 1 to 3 groups the left neighbour is the group itself. A group matched with itself is
// both winner and loser, gains (1 - loss) * cows and then pays cows.
TEST_F(GroupCompetitionFixture, SelfContestWithOneToThreeGroups) {
  struct Case {
    std::int32_t n;
    std::vector<test::DrawTest> draws;
    std::vector<std::int32_t> opponents;
  };
  const Case cases[] = {
      {1, {anyDraw(), anyDraw(), anyDraw()}, {0}},
      // Group 0 picks its left (itself); group 1 then has only itself.
      {2, {pick(0, 2), pick(0, 4), anyDraw(), anyDraw(), anyDraw()}, {0, 1}},
      // Group 0 (0, 1, 2, 1) picks 1; group 2 (2, 0, 1, 0) then has only itself.
      {3, {pick(0, 3), pick(1, 4), anyDraw(), anyDraw(), anyDraw()}, {1, 0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.n << " groups");
    build(c.n, std::vector<double>(c.n, 0.0));
    ModelParameters parameters = groupsInUse(c.n);
    parameters.deadWeightLoss = 0.5;
    const std::int32_t start = test::stateWithDraws(c.draws);
    Random rng(start);

    groupCompetition(*groups, parameters, rng);

    EXPECT_EQ(drawsBetween(start, rng.state()), static_cast<std::int64_t>(c.draws.size()));
    for (std::int32_t g = 0; g < c.n; ++g) {
      const CGroup& group = (*groups)[g];
      EXPECT_EQ(group.opponent, c.opponents[g]) << g;
      if (c.opponents[g] != g) continue;
      EXPECT_TRUE(group.victorious) << g;
      EXPECT_FALSE(group.undefeated) << g;
      EXPECT_EQ(group.conqueror, g);
      EXPECT_EQ(group.conquered, g);
      EXPECT_EQ(test::payoffsOf(group), (std::vector<double>{1.5 - 3.0, 1.5 - 3.0}));
    }
  }
}

// 25 groups from many states: each contest pairs neighbours, each group takes part in at most
// one, an unmatched group has every neighbour matched, and the draws are the offset plus one
// match and one contest per pair.
TEST_F(GroupCompetitionFixture, TwentyFiveGroupsMatchOnlyNeighbours) {
  for (std::int32_t start = 1000; start < 1200; ++start) {
    SCOPED_TRACE(start);
    std::vector<double> means(25);
    for (std::int32_t g = 0; g < 25; ++g) means[g] = (g * 7 % 5) * 0.3;
    build(25, means);
    Random rng(start);

    groupCompetition(*groups, groupsInUse(25), rng);

    std::int32_t contests = 0;
    for (std::int32_t g = 0; g < 25; ++g) {
      const CGroup& group = (*groups)[g];
      ASSERT_FALSE(group.paired);
      const auto neighbours = competitionNeighbours(g, 5, 25);
      if (group.victorious) {
        ++contests;
        const CGroup& loser = (*groups)[group.conquered];
        EXPECT_FALSE(loser.undefeated);
        EXPECT_FALSE(loser.victorious);
        EXPECT_EQ(loser.conqueror, g);
        EXPECT_TRUE(group.undefeated);
        EXPECT_NE(std::find(neighbours.begin(), neighbours.end(), group.conquered),
                  neighbours.end());
        EXPECT_EQ(test::payoffsOf(group), (std::vector<double>{3.0, 3.0}));
      } else if (group.undefeated) {
        for (const std::int32_t h : neighbours) {
          EXPECT_TRUE((*groups)[h].victorious || !(*groups)[h].undefeated)
              << "idle " << g << ", neighbour " << h;
        }
        EXPECT_EQ(test::payoffsOf(group), (std::vector<double>{0.0, 0.0}));
      } else {
        EXPECT_EQ(test::payoffsOf(group), (std::vector<double>{-3.0, -3.0}));
      }
    }
    EXPECT_EQ(drawsBetween(start, rng.state()), 1 + 2 * contests);
  }
}

}  // namespace
}  // namespace quillmere
