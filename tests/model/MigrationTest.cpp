// Migration: the shuffle, and one-for-one swaps of slot k between neighbours in pass k.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "GroupFixtures.h"
#include "model/Migration.h"

namespace quillmere {
namespace {

using test::anyDraw;
using test::atLeast;
using test::below;
using test::drawsBetween;
using test::pick;

// Member ids say where a record started: 100 * group + slot.
std::unique_ptr<GroupArray> numberedGroups(std::int32_t n, std::int32_t size) {
  auto groups = test::makeGroupArray();
  for (std::int32_t g = 0; g < n; ++g) {
    CGroup& group = (*groups)[g];
    group.id = g;
    group.size = size;
    for (std::int32_t i = 0; i < size; ++i) {
      group.agents[i].id = 100 * g + i;
      group.agents[i].strategy = (g + i) % 3;
      group.agents[i].payoff = 100 * g + i;  // travels with the record
      group.agents[i].handled = false;
    }
    group.freqGrabber = group.freqSharer = group.freqPunisher = -1.0;  // stale
  }
  return groups;
}

void expectRecordsWhole(const CGroup& group) {
  for (std::int32_t i = 0; i < group.size; ++i) {
    const CAgent& a = group.agents[i];
    EXPECT_EQ(a.payoff, a.id);
    EXPECT_EQ(a.strategy, (a.id / 100 + a.id % 100) % 3);
  }
}

TEST(ShuffleAgentsTest, SwapsEachUnhandledSlotWithADrawnOne) {
  struct Case {
    std::vector<test::DrawTest> draws;
    std::vector<std::int32_t> ids;
  };
  const Case cases[] = {
      // j = 0 swaps with 2, j = 1 with 0 (already handled), 2 is handled, j = 3 with itself.
      {{pick(2, 4), pick(0, 4), pick(3, 4)}, {1, 2, 0, 3}},
      // j = 0 swaps with 3; 1 and 2 draw themselves; 3 is handled.
      {{pick(3, 4), pick(1, 4), pick(2, 4)}, {3, 1, 2, 0}},
      // Every slot draws itself: four draws, order unchanged.
      {{pick(0, 4), pick(1, 4), pick(2, 4), pick(3, 4)}, {0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    auto groups = numberedGroups(1, 4);
    CGroup& group = (*groups)[0];
    for (std::int32_t i = 0; i < 4; ++i) group.agents[i].handled = true;  // stale marks
    const std::int32_t start = test::stateWithDraws(c.draws);
    Random rng(start);

    shuffleAgents(group, rng);

    EXPECT_EQ(test::idsOf(group), c.ids);
    EXPECT_EQ(drawsBetween(start, rng.state()), static_cast<std::int64_t>(c.draws.size()));
    for (std::int32_t i = 0; i < 4; ++i) EXPECT_TRUE(group.agents[i].handled);
    expectRecordsWhole(group);
  }
}

// The shuffle as written out step by step, marks in the records, one draw at a time.
void referenceShuffle(CGroup& group, Random& rng) {
  const std::int32_t n = group.size;
  for (std::int32_t j = 0; j < n; ++j) group.agents[j].handled = false;
  for (std::int32_t j = 0; j < n; ++j) {
    if (group.agents[j].handled) continue;
    const std::int32_t r = rng.RandomInt(n);
    std::swap(group.agents[j], group.agents[r]);
    group.agents[j].handled = true;
    group.agents[r].handled = true;
  }
}

// Sizes on both sides of the word that holds the marks, up to every slot of a group.
TEST(ShuffleAgentsTest, GivesTheStepByStepOrderAndDrawsForEverySize) {
  for (const std::int32_t size : {2, 20, 50, 63, 64, 65, 100}) {
    for (const std::int32_t seed : {1, 77, 2024}) {
      auto groups = numberedGroups(2, size);
      CGroup& shuffled = (*groups)[0];
      CGroup expected = shuffled;
      Random rng(seed);
      Random reference(seed);
      shuffleAgents(shuffled, rng);
      referenceShuffle(expected, reference);
      EXPECT_EQ(test::idsOf(shuffled), test::idsOf(expected)) << "size " << size;
      EXPECT_EQ(rng.state(), reference.state()) << "size " << size;
      expectRecordsWhole(shuffled);
    }
  }
}

class MigrateTest : public ::testing::Test {
 protected:
  // Runs migrate and checks what holds after every call.
  void run(std::int32_t n, std::int32_t size, double rate,
           const std::vector<test::DrawTest>& draws) {
    groups = numberedGroups(n, size);
    start = test::stateWithDraws(draws);
    Random rng(start);
    ModelParameters parameters;
    parameters.nGroups = n;
    parameters.groupSize = size;
    parameters.migrationRate = rate;
    migrate(*groups, parameters, rng);
    drawsTaken = drawsBetween(start, rng.state());
    for (std::int32_t g = 0; g < n; ++g) {
      SCOPED_TRACE(g);
      CGroup& group = (*groups)[g];
      EXPECT_EQ(group.size, size);
      EXPECT_FALSE(group.paired);
      for (std::int32_t i = 0; i < size; ++i) EXPECT_TRUE(group.agents[i].handled);
      expectRecordsWhole(group);
      CGroup recount = group;
      recount.computeShares();
      EXPECT_EQ(group.freqGrabber, recount.freqGrabber);
      EXPECT_EQ(group.freqSharer, recount.freqSharer);
      EXPECT_EQ(group.freqPunisher, recount.freqPunisher);
    }
  }
  std::vector<std::int32_t> ids(std::int32_t g) const { return test::idsOf((*groups)[g]); }

  std::unique_ptr<GroupArray> groups;
  std::int32_t start = 1;
  std::int64_t drawsTaken = 0;
};

// 4 groups of 2 (side 2), rate 1. Migration neighbours (up, left, down, right):
// 0: (2, 1, 2, 1), 1: (3, 0, 3, 0), 2: (0, 3, 0, 3), 3: (1, 2, 1, 2).
TEST_F(MigrateTest, RateOneSwapsSlotByPassWithTheFirstFreeNeighbour) {
  run(4, 2, 1.0,
      {// Shuffles: every group swaps its two members with one draw.
       pick(1, 2), pick(1, 2), pick(1, 2), pick(1, 2),
       // Pass 0 from group 0: start 0 takes up (2); group 1: start 1 finds left (0) taken
       // and goes on to up (3); groups 2 and 3 are paired and draw nothing.
       pick(0, 4), anyDraw(), pick(0, 4), anyDraw(), pick(1, 4),
       // Pass 1 from group 2: start 3 takes right (3); group 0: start 0 finds up (2) taken
       // and wraps to entry 3, right (1).
       pick(2, 4), anyDraw(), pick(3, 4), anyDraw(), pick(0, 4)});

  EXPECT_EQ(drawsTaken, 14);
  EXPECT_EQ(ids(0), (std::vector<std::int32_t>{201, 100}));
  EXPECT_EQ(ids(1), (std::vector<std::int32_t>{301, 0}));
  EXPECT_EQ(ids(2), (std::vector<std::int32_t>{1, 300}));
  EXPECT_EQ(ids(3), (std::vector<std::int32_t>{101, 200}));
}

// A negative rate starts no swap, yet every group is shuffled and draws once per pass.
TEST_F(MigrateTest, NegativeRateOnlyShuffles) {
  // Groups 0 and 2 swap their two members; 1 and 3 draw each slot itself.
  run(4, 2, -0.5,
      {pick(1, 2), pick(0, 2), pick(1, 2), pick(1, 2), pick(0, 2), pick(1, 2), anyDraw(), anyDraw(),
       anyDraw(), anyDraw(), anyDraw(), anyDraw(), anyDraw(), anyDraw(), anyDraw(), anyDraw()});
  EXPECT_EQ(drawsTaken, 6 + 2 * 5);
  EXPECT_EQ(ids(0), (std::vector<std::int32_t>{1, 0}));
  EXPECT_EQ(ids(1), (std::vector<std::int32_t>{100, 101}));
  EXPECT_EQ(ids(2), (std::vector<std::int32_t>{201, 200}));
  EXPECT_EQ(ids(3), (std::vector<std::int32_t>{300, 301}));
}

// 5 groups of 1 (side 2): from offset 0, 0 takes 1 and 2 takes 3; group 4, whose neighbours
// (2, 0, 1, 0) are all paired, still draws its direction and stays as it is.
TEST_F(MigrateTest, GroupWithEveryNeighbourPairedStillDrawsItsDirection) {
  run(5, 1, 1.0,
      {anyDraw(), anyDraw(), anyDraw(), anyDraw(), anyDraw(),  // shuffles of one member
       pick(0, 5), anyDraw(), pick(1, 4), anyDraw(), pick(1, 4), anyDraw(), anyDraw()});
  EXPECT_EQ(drawsTaken, 12);
  EXPECT_EQ(ids(0), (std::vector<std::int32_t>{100}));
  EXPECT_EQ(ids(1), (std::vector<std::int32_t>{0}));
  EXPECT_EQ(ids(2), (std::vector<std::int32_t>{300}));
  EXPECT_EQ(ids(3), (std::vector<std::int32_t>{200}));
  EXPECT_EQ(ids(4), (std::vector<std::int32_t>{400}));
}

// 9 groups of 1 (side 3), where the four directions lead to four different groups. The scan
// goes from the drawn entry towards lower entries: group 1 (7, 0, 4, 2) from entry 1 finds 0
// taken and moves on to entry 0 (7), not entry 2 (4).
TEST_F(MigrateTest, ScanMovesFromTheDrawnDirectionTowardsLowerEntries) {
  std::vector<test::DrawTest> draws(9, anyDraw());  // shuffles of one member
  const std::vector<test::DrawTest> pass{
      pick(0, 9), anyDraw(),  pick(0, 4),  // 0 (6, 2, 3, 1) takes up, 6
      anyDraw(),  pick(1, 4),              // 1 (7, 0, 4, 2): 0 is taken, so 7
      anyDraw(),  pick(2, 4),              // 2 (8, 1, 5, 0) takes down, 5
      anyDraw(),  pick(0, 4),              // 3 (0, 5, 6, 4): 0 taken, wraps to entry 3, 4
      anyDraw(),  anyDraw()};              // 8 (5, 7, 2, 6): all taken
  draws.insert(draws.end(), pass.begin(), pass.end());
  run(9, 1, 1.0, draws);

  EXPECT_EQ(drawsTaken, 20);
  const std::int32_t partner[9] = {6, 7, 5, 4, 3, 2, 0, 1, 8};
  for (std::int32_t g = 0; g < 9; ++g) {
    EXPECT_EQ(ids(g), (std::vector<std::int32_t>{100 * partner[g]})) << "group " << g;
  }
}

// With 2 or 3 groups (side 1) the left neighbour is the group itself: a swap with itself
// changes nothing but marks the group paired, so it draws nothing more in that pass.
TEST_F(MigrateTest, SideOneGroupsSwapWithThemselves) {
  // Two groups: 0 picks its left (itself); 1 then finds only itself free, (0, 1, 0, 0).
  run(2, 1, 1.0, {anyDraw(), anyDraw(), pick(0, 2), anyDraw(), pick(1, 4), anyDraw(), anyDraw()});
  EXPECT_EQ(drawsTaken, 7);
  EXPECT_EQ(ids(0), (std::vector<std::int32_t>{0}));
  EXPECT_EQ(ids(1), (std::vector<std::int32_t>{100}));

  // Three groups: 0 (2, 0, 1, 1) takes down (1); 2 (1, 2, 0, 0) then finds only itself free.
  run(3, 1, 1.0,
      {anyDraw(), anyDraw(), anyDraw(), pick(0, 3), anyDraw(), pick(2, 4), anyDraw(), anyDraw()});
  EXPECT_EQ(drawsTaken, 8);
  EXPECT_EQ(ids(0), (std::vector<std::int32_t>{100}));
  EXPECT_EQ(ids(1), (std::vector<std::int32_t>{0}));
  EXPECT_EQ(ids(2), (std::vector<std::int32_t>{200}));
}

// A group starts a swap at or below the rate; above it, it draws once and waits.
TEST_F(MigrateTest, RateIsTheThresholdForStartingASwap) {
  // Two groups of one: group 0's draw above the rate, group 1's below it; 1 then picks up (0).
  run(2, 1, 0.5, {anyDraw(), anyDraw(), pick(0, 2), atLeast(0.5), below(0.5), pick(0, 4)});
  EXPECT_EQ(drawsTaken, 6);
  EXPECT_EQ(ids(0), (std::vector<std::int32_t>{100}));
  EXPECT_EQ(ids(1), (std::vector<std::int32_t>{0}));
}

// 25 groups of 20 at rate 0.1: every member is still in exactly one slot of one group.
TEST_F(MigrateTest, TwentyFiveGroupsKeepEveryMember) {
  run(25, 20, 0.1, {});
  std::vector<int> seen(2500, 0);
  for (std::int32_t g = 0; g < 25; ++g) {
    for (std::int32_t i = 0; i < 20; ++i) {
      const std::int32_t id = (*groups)[g].agents[i].id;
      ASSERT_GE(id, 0);
      ASSERT_LT(id, 2500);
      ++seen[id];
    }
  }
  for (std::int32_t g = 0; g < 25; ++g) {
    for (std::int32_t i = 0; i < 20; ++i) EXPECT_EQ(seen[100 * g + i], 1) << g << " " << i;
  }
}

}  // namespace
}  // namespace quillmere
