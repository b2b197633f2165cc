// Group records: shares, mean payoff and member loading.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "GroupFixtures.h"
#include "model/CGroup.h"

namespace quillmere {
namespace {

using test::makeGroup;

TEST(CGroupTest, ComputeSharesCountsEveryOtherCodeAsPunisher) {
  struct Case {
    // Any length works: the expected shares are fractions of the number of members listed.
    std::vector<std::int32_t> strategies;
    double grabber, sharer, punisher;
  };
  // In the third case the codes 7 and -1 are both counted as Punisher, 2 of 4 members, so the
  // shares still add up to 1.
  const Case cases[] = {
      {{Grabber, Sharer, Punisher, Punisher}, 0.25, 0.25, 0.5},
      {{Sharer, Sharer}, 0.0, 1.0, 0.0},
      {{Grabber, 7, -1, Sharer}, 0.25, 0.25, 0.5},
      {{Punisher, Grabber, Grabber}, 2.0 / 3.0, 0.0, 1.0 / 3.0},
  };
  for (const Case& c : cases) {
    CGroup group = makeGroup(c.strategies);
    // -1 can never be a share, so one that computeShares failed to write would show up, even where
    // 0 is expected.
    group.freqGrabber = group.freqSharer = group.freqPunisher = -1.0;
    group.computeShares();
    EXPECT_EQ(group.freqGrabber, c.grabber);
    EXPECT_EQ(group.freqSharer, c.sharer);
    EXPECT_EQ(group.freqPunisher, c.punisher);
  }
}

TEST(CGroupTest, ComputeSharesIgnoresSlotsBeyondSize) {
  CGroup group = makeGroup({Grabber, Sharer});
  // Slots 2 and 3 hold leftovers above a size of 2. If they were counted, the Grabber share would
  // be 0.25 and the Punisher share 0.5.
  group.agents[2].strategy = Punisher;
  group.agents[3].strategy = Punisher;
  group.computeShares();
  EXPECT_EQ(group.freqGrabber, 0.5);
  EXPECT_EQ(group.freqPunisher, 0.0);
}

TEST(CGroupTest, MeanPayoffSumsInSlotOrder) {
  CGroup pair = makeGroup({Grabber, Grabber});
  test::setPayoffs(pair, {3.0, -1.0});
  pair.computeMeanPayoff();
  EXPECT_EQ(pair.meanPayoff, 1.0);

  // In slot order the two large payoffs cancel before the 1 is added; any other order
  // loses the 1 to rounding.
  CGroup group = makeGroup({Grabber, Grabber, Grabber});
  // Doubles near 1e16 are 2 apart, so 1e16 + 1 rounds back to 1e16. Summed by slot, the total is
  // 0, then 1, and the mean 1/3.
  test::setPayoffs(group, {1e16, -1e16, 1.0});
  group.computeMeanPayoff();
  EXPECT_EQ(group.meanPayoff, 1.0 / 3.0);
}

TEST(CGroupTest, AddToPayoffsRaisesTheFirstMembersOnly) {
  CGroup group = makeGroup({Grabber, Sharer, Punisher});
  test::setPayoffs(group, {1.5, -2.0, 7.0});
  // The first argument is a count from slot 0, so the third member keeps 7.0. Quarters add without
  // rounding, which allows the exact comparison.
  group.addToPayoffs(2, 0.25);
  EXPECT_EQ(test::payoffsOf(group), (std::vector<double>{1.75, -1.75, 7.0}));
  // Either zero leaves every payoff as it was, to the bit.
  group.addToPayoffs(3, -0.0);
  group.addToPayoffs(3, 0.0);
  EXPECT_EQ(test::payoffsOf(group), (std::vector<double>{1.75, -1.75, 7.0}));
}

TEST(CGroupTest, LoadAgentsKeepsTheSlotsAboveTheCount) {
  CGroup group(4, 20);
  // Every slot gets its own id and payoff, so that a slot moved or cleared by the load can be told
  // from one left alone.
  for (std::int32_t i = 0; i < 20; ++i) {
    group.agents[i].id = 100 + i;
    group.agents[i].payoff = i;
  }
  CAgent source[10];
  for (std::int32_t i = 0; i < 10; ++i) {
    source[i].id = i;
    source[i].strategy = Punisher;
    source[i].partner = 9 - i;
  }
  // The copy is taken before the load, to compare slots 10 to 19 afterwards.
  const CGroup before = group;

  group.loadAgents(source, 10);

  // The size shrinks from 20 to the loaded count, so the kept slots are no longer members.
  EXPECT_EQ(group.size, 10);
  for (std::int32_t i = 0; i < 10; ++i) EXPECT_EQ(group.agents[i], source[i]);
  for (std::int32_t i = 10; i < 20; ++i) EXPECT_EQ(group.agents[i], before.agents[i]);
}

TEST(CGroupTest, ConstructedGroupIsUndefeatedAndUnpaired) {
  const CGroup group(3, 8);
  EXPECT_EQ(group.id, 3);
  EXPECT_EQ(group.size, 8);
  EXPECT_TRUE(group.undefeated);
  EXPECT_FALSE(group.victorious);
  EXPECT_FALSE(group.paired);
  // Slot 99 is the last of the 100 member slots: slots far above the size are default members too.
  EXPECT_EQ(group.agents[99], CAgent{});
}

}  // namespace
}  // namespace quillmere
