// The property-rights game: owner and ambiguity draws, the case table in both orders of
// the pair, and the second-order pass only at a positive cost.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "GroupFixtures.h"
#include "StepByStepPairing.h"

namespace quillmere {
namespace {

using test::anyDraw;
using test::atLeast;
using test::below;
using test::drawsBetween;

// Members 0 and 1 play the pair under test; 2 (Sharer) and 3 (Punisher) split beside them.
struct PairCase {
  // Becomes the suffix of the generated test name, so it must be unique within the table and made
  // of characters GoogleTest accepts there: letters, digits or underscores, no spaces.
  const char* name;
  std::int32_t first, second;
  double ambiguity;
  double secondOrderCost;
  // One entry per random number the game must take, in order. The length counts as much as the
  // conditions: a case fails when the game draws more or fewer numbers, even if the payoffs match.
  std::vector<test::DrawTest> draws;
  // Final payoffs in member order, 0 to 3, including what the side pair earns and what the
  // second-order pass takes away.
  std::vector<double> payoffs;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the same
// namespace as PairCase. Without it a failing case would be reported as raw bytes.
void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

// Holds no state of its own: each case builds its group, parameters and generator in the test
// body, so cases can't affect one another.
class PropertyPairTest : public ::testing::TestWithParam<PairCase> {};

TEST_P(PropertyPairTest, PayoffsAndDraws) {
  const PairCase& c = GetParam();
  CGroup group = test::makeGroup({c.first, c.second, Sharer, Punisher});
  ModelParameters parameters;
  parameters.ambiguity = c.ambiguity;
  parameters.secondOrderCost = c.secondOrderCost;
  // The side pair splits without a draw, 1 each, so the listed draws belong to the pair under test
  // and to the Sharer's second-order draw. Member 3 also brings a second Punisher to share gains
  // and costs.
  test::pairUp(group, {{0, 1}, {2, 3}});
  // The start state is chosen so that the numbers following it meet the row's conditions in order.
  // It is kept in a variable because the draw count below is measured from it.
  const std::int32_t start = test::stateWithDraws(c.draws);
  Random rng(start);

  test::playPropertyGame(group, parameters, rng);

  // Exact comparison of doubles works because the expected values, such as 0.875 and -3.125, are
  // sums of powers of two and carry no rounding.
  EXPECT_EQ(test::payoffsOf(group), c.payoffs);
  EXPECT_EQ(drawsBetween(start, rng.state()), static_cast<std::int64_t>(c.draws.size()));
}

// Draws in order: owner (first player owns below 0.5), ambiguity, then fight or contest,
// then one per Sharer in the second-order pass. With a Grabber and two Punishers, p = 2/3 - 0.2.
const double kP = 2.0 / 3.0 - 0.2;
// These name the owner draw only. A fight uses the same 0.5 threshold but is written as a plain
// below or atLeast, which keeps the two meanings apart when a row holds both.
const auto firstOwns = [] { return below(0.5); };
const auto secondOwns = [] { return atLeast(0.5); };

// Rows at cost 0 list no draw for the Sharer, since the second-order pass is then left out.
// PunisherOwnsAmbiguousPunishersWinWithCost shows a full chain: the second player owns, ambiguity
// 1 accepts any draw, and the contest draw falls below p. The Grabber gets -3 and each Punisher 2
// / 2 = 1, giving 1 and 1 + 1 = 2. The Sharer's draw then costs it 0.5, leaving 0.5, and each
// Punisher 0.5 * 0.5 / 2 = 0.125, leaving 0.875 and 1.875.
INSTANTIATE_TEST_SUITE_P(
    CaseTable, PropertyPairTest,
    ::testing::Values(
        // Two Grabbers: clear ownership is respected, ambiguous ownership means a fight.
        PairCase{"GrabbersFirstOwnsClear",
                 Grabber,
                 Grabber,
                 0.0,
                 0.0,
                 {firstOwns(), anyDraw()},
                 {2, 0, 1, 1}},
        PairCase{"GrabbersSecondOwnsClear",
                 Grabber,
                 Grabber,
                 0.0,
                 0.0,
                 {secondOwns(), anyDraw()},
                 {0, 2, 1, 1}},
        PairCase{"GrabbersAmbiguousFirstWinsFight",
                 Grabber,
                 Grabber,
                 0.5,
                 0.0,
                 {secondOwns(), below(0.5), below(0.5)},
                 {2, -3, 1, 1}},
        PairCase{"GrabbersAmbiguousSecondWinsFight",
                 Grabber,
                 Grabber,
                 0.5,
                 0.0,
                 {firstOwns(), below(0.5), atLeast(0.5)},
                 {-3, 2, 1, 1}},
        PairCase{"GrabbersClearAtHalfAmbiguity",
                 Grabber,
                 Grabber,
                 0.5,
                 0.0,
                 {secondOwns(), atLeast(0.5)},
                 {0, 2, 1, 1}},
        PairCase{"GrabbersNegativeAmbiguityActsAsZero",
                 Grabber,
                 Grabber,
                 -1.0,
                 0.0,
                 {firstOwns(), anyDraw()},
                 {2, 0, 1, 1}},
        PairCase{"GrabbersAmbiguityAboveOneActsAsOne",
                 Grabber,
                 Grabber,
                 2.0,
                 0.0,
                 {firstOwns(), anyDraw(), atLeast(0.5)},
                 {-3, 2, 1, 1}},
        // Grabber and Sharer: the owning Grabber takes all without an ambiguity draw.
        PairCase{
            "GrabberOwnsAgainstSharer", Grabber, Sharer, 0.0, 0.0, {firstOwns()}, {2, 0, 1, 1}},
        PairCase{
            "SharerOwnsClear", Grabber, Sharer, 0.0, 0.0, {secondOwns(), anyDraw()}, {1, 1, 1, 1}},
        PairCase{"SharerOwnsAmbiguous",
                 Grabber,
                 Sharer,
                 1.0,
                 0.0,
                 {secondOwns(), anyDraw()},
                 {2, 0, 1, 1}},
        PairCase{"FirstSharerOwnsClear",
                 Sharer,
                 Grabber,
                 0.0,
                 0.0,
                 {firstOwns(), anyDraw()},
                 {1, 1, 1, 1}},
        PairCase{"SecondGrabberOwnsAgainstSharer",
                 Sharer,
                 Grabber,
                 1.0,
                 0.0,
                 {secondOwns()},
                 {0, 2, 1, 1}},
        // Grabber and Punisher.
        PairCase{"GrabberOwnsPunishersWin",
                 Grabber,
                 Punisher,
                 0.0,
                 0.0,
                 {firstOwns(), below(kP)},
                 {-3, 1, 1, 2}},
        PairCase{"GrabberOwnsGrabberWinsWithCost",
                 Grabber,
                 Punisher,
                 0.0,
                 0.5,
                 {firstOwns(), atLeast(kP), anyDraw()},
                 {2, -3.125, 0.5, 0.875}},
        PairCase{"PunisherOwnsClear",
                 Grabber,
                 Punisher,
                 0.0,
                 0.5,
                 {secondOwns(), anyDraw()},
                 {1, 1, 1, 1}},
        PairCase{"PunisherOwnsAmbiguousGrabberWins",
                 Grabber,
                 Punisher,
                 1.0,
                 0.0,
                 {secondOwns(), anyDraw(), atLeast(kP)},
                 {2, -3, 1, 1}},
        PairCase{"PunisherOwnsAmbiguousPunishersWinWithCost",
                 Grabber,
                 Punisher,
                 1.0,
                 0.5,
                 {secondOwns(), anyDraw(), below(kP), anyDraw()},
                 {-3, 0.875, 0.5, 1.875}},
        PairCase{"FirstPunisherOwnsClear",
                 Punisher,
                 Grabber,
                 0.0,
                 0.0,
                 {firstOwns(), anyDraw()},
                 {1, 1, 1, 1}},
        PairCase{"SecondGrabberOwnsPunishersWin",
                 Punisher,
                 Grabber,
                 0.0,
                 0.0,
                 {secondOwns(), below(kP)},
                 {1, -3, 1, 2}},
        PairCase{"SecondGrabberOwnsGrabberWins",
                 Punisher,
                 Grabber,
                 0.0,
                 0.0,
                 {secondOwns(), atLeast(kP)},
                 {-3, 2, 1, 1}},
        // Pairs without a Grabber take no draw at all.
        PairCase{"SharerSharer", Sharer, Sharer, 0.5, 0.5, {}, {1, 1, 1, 1}},
        PairCase{"SharerPunisher", Sharer, Punisher, 0.5, 0.5, {}, {1, 1, 1, 1}},
        PairCase{"PunisherSharer", Punisher, Sharer, 0.5, 0.5, {}, {1, 1, 1, 1}},
        PairCase{"PunisherPunisher", Punisher, Punisher, 0.5, 0.5, {}, {1, 1, 1, 1}}),
    [](const ::testing::TestParamInfo<PairCase>& info) { return std::string(info.param.name); });

// The cost is positive here, so it is the lack of a contest, not a zero cost, that keeps the
// second-order pass from running.
TEST(PropertyGameTest, NoPunisherMeansNoContest) {
  CGroup group = test::makeGroup({Grabber, Sharer, Sharer, Sharer});
  ModelParameters parameters;
  // Large enough to show: a Sharer charged by mistake would lose 1.0, and the expected 0, 1, 1 for
  // the three Sharers would no longer hold.
  parameters.secondOrderCost = 1.0;
  test::pairUp(group, {{0, 1}, {2, 3}});
  // The Grabber in slot 0 owns, so it takes the whole value of 2 with no ambiguity draw. That
  // leaves the owner draw as the only one.
  const std::int32_t start = test::stateWithDraws({firstOwns()});
  Random rng(start);
  test::playPropertyGame(group, parameters, rng);
  EXPECT_EQ(test::payoffsOf(group), (std::vector<double>{2, 0, 1, 1}));
  EXPECT_EQ(drawsBetween(start, rng.state()), 1);
}

// A contest goes to the Punishers only on a draw below p, so p = 0 leaves them no winning draw.
TEST(PropertyGameTest, WinConstantAboveTheShareLetsTheGrabberWinEveryContest) {
  CGroup group = test::makeGroup({Grabber, Punisher});
  ModelParameters parameters;
  parameters.winConstant = 0.5;  // p = 1/2 - 1/2 = 0
  test::pairUp(group, {{0, 1}});
  // The second draw is the contest. It is forced close to zero, where even a slightly positive p
  // could hand the win to the Punishers.
  const std::int32_t start = test::stateWithDraws({firstOwns(), below(1e-4)});
  Random rng(start);
  test::playPropertyGame(group, parameters, rng);
  EXPECT_EQ(test::payoffsOf(group), (std::vector<double>{2, -3}));
  // One owner draw and one contest draw. The group has no Sharer, so there is no member for a
  // second-order draw.
  EXPECT_EQ(drawsBetween(start, rng.state()), 2);
}

}  // namespace
}  // namespace quillmere
