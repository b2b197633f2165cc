// The punishment game: winning odds, every pair of strategies, contests and the
// second-order pass, with the exact draws each takes.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "GroupFixtures.h"
#include "StepByStepPairing.h"
#include "model/PassRoster.h"

namespace quillmere {
namespace {

using test::anyDraw;
using test::atLeast;
using test::below;
using test::drawsBetween;

// PassRoster works out the odds from the group's make-up and the winning constant: p = nP / (nP +
// nG) - constant. Sharers count towards the size but not towards p, as in the first row, where 10
// and 5 of 20 give 10/15 - 0.2.
TEST(ContestOddsTest, PunishersAndGrabbersAsRealsAndTheWinningProbability) {
  struct Case {
    const char* name;
    std::int32_t grabbers, sharers, punishers;
    double winConstant;
    double nP, nG, p;
  };
  // Two rows mark the edges. Without Punishers p is plain 0, not 0 minus the constant. A constant
  // above the share gives a negative p, here about -0.1, which is kept as it is and not raised to
  // 0.
  const Case cases[] = {
      {"defaults, 10 Punishers and 5 Grabbers of 20", 5, 5, 10, 0.2, 10.0, 5.0, 10.0 / 15.0 - 0.2},
      {"no Punisher: no odds at all", 5, 15, 0, 0.2, 0.0, 5.0, 0.0},
      {"no Grabber", 0, 5, 5, 0.2, 5.0, 0.0, 1.0 - 0.2},
      {"constant equal to the share", 3, 0, 1, 0.25, 1.0, 3.0, 0.0},
      {"constant above the share: negative", 1, 0, 1, 0.6, 1.0, 1.0, 0.5 - 0.6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CGroup group = test::makeGroup(c.grabbers, c.sharers, c.punishers);
    ModelParameters parameters;
    parameters.winConstant = c.winConstant;
    const PassRoster odds(group, parameters);
    // Exact equality is intended: the expected values repeat the same arithmetic in the same
    // order, so a reordered formula could fail here by one rounding step.
    EXPECT_EQ(odds.nP, c.nP);
    EXPECT_EQ(odds.nG, c.nG);
    EXPECT_EQ(odds.winProbability, c.p);
  }
  const CGroup defaults = test::makeGroup(5, 5, 10);
  // Compared with a tolerance of a few rounding steps, because 10/15 - 0.2 and 7/15 are equal on
  // paper but may round to different doubles.
  EXPECT_DOUBLE_EQ(PassRoster(defaults, ModelParameters{}).winProbability, 7.0 / 15.0);
}

// size x share, not the count: 26 * (15 / 26) rounds below 15.
TEST(ContestOddsTest, PunisherCountIsSizeTimesShare) {
  // 11 Grabbers and 15 Punishers make the 26 members for which multiplying the share back by the
  // size misses the whole number.
  const CGroup group = test::makeGroup(11, 0, 15);
  const PassRoster odds(group, ModelParameters{});
  // The nearest double below 15. Replacing the product by an integer count would give 15.0 and
  // change every value derived from nP, so the rounding is part of the expected result.
  EXPECT_EQ(odds.nP, 14.999999999999998);
  EXPECT_NE(odds.nP, 15.0);
  EXPECT_EQ(odds.nG, 26 * (11.0 / 26.0));
}

// V and C as the games use them: converted to doubles and negated there, so that the
// widest 32-bit values come out exact.
TEST(PairRuleTest, FightPaysTheValueAndTheNegatedCostExactly) {
  // toWinner is V as a double and toLoser is -C as a double. A double holds every 32-bit integer
  // exactly, so no tolerance is needed.
  struct Case {
    std::int32_t V, C;
    double toWinner, toLoser;
  };
  // The smallest 32-bit value is written as -2147483647 - 1 because 2147483648 is not an int
  // literal. As C it shows why the conversion must come before the negation: its negated value,
  // 2147483648, does not fit in 32 bits. The third row has a negative V, so the winner loses too.
  const Case cases[] = {
      {2, 3, 2.0, -3.0},
      {2147483647, -2147483647 - 1, 2147483647.0, 2147483648.0},
      {-2147483647 - 1, 2147483647, -2147483648.0, -2147483647.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "V " << c.V << ", C " << c.C);
    ModelParameters parameters;
    parameters.V = c.V;
    parameters.fightCost = c.C;
    parameters.secondOrderCost = 0.5;
    const PassRoster roster(test::makeGroup({Grabber, Grabber}), parameters);
    // Rules are stored by ordered pair, first strategy times 3 plus second, so Grabber against
    // Sharer and Sharer against Grabber have separate entries.
    const PairRule& fight = roster.rules[Grabber * 3 + Grabber];
    // kWon is the outcome in which the first player wins, so toFirst carries the value and
    // toSecond the negated cost.
    EXPECT_EQ(fight.pays[PairRule::kWon].toFirst, c.toWinner);
    EXPECT_EQ(fight.pays[PairRule::kWon].toSecond, c.toLoser);
    EXPECT_EQ(roster.negSecondOrderCost, -0.5);

    // The same numbers are now checked through a whole game, to show that they also reach the
    // payoffs unchanged. With neither Sharer nor Punisher in the group, the second-order cost of
    // 0.5 has nobody to charge.
    CGroup group = test::makeGroup({Grabber, Grabber});
    test::pairUp(group, {{0, 1}});
    // A fight goes to the first player on a draw below 0.5, which matches the kWon outcome checked
    // above.
    const std::int32_t start = test::stateWithDraws({below(0.5)});
    Random rng(start);
    test::playPunishmentGame(group, parameters, rng);
    EXPECT_EQ(test::payoffsOf(group), (std::vector<double>{c.toWinner, c.toLoser}));
  }
}

// Members 0 and 1 play the pair under test; 2 (Sharer) and 3 (Punisher) split beside them,
// so the contests have a Sharer to punish and a second Punisher to pay.
struct PairCase {
  // Also used as the test name's suffix, so it has to be unique in the table and free of spaces
  // and punctuation.
  const char* name;
  std::int32_t first, second;
  double secondOrderCost;
  // Lists every draw of the game in order: the fight or contest first, then one for the Sharer if
  // a contest took place. An empty list states that the pair is settled without chance.
  std::vector<test::DrawTest> draws;
  std::vector<double> payoffs;
};

// Lets GoogleTest print the case's name in failure messages instead of the bytes of the struct.
void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

class PunishmentPairTest : public ::testing::TestWithParam<PairCase> {};

TEST_P(PunishmentPairTest, PayoffsAndDraws) {
  const PairCase& c = GetParam();
  CGroup group = test::makeGroup({c.first, c.second, Sharer, Punisher});
  ModelParameters parameters;
  parameters.secondOrderCost = c.secondOrderCost;
  // Members 2 and 3 add 1 each and take no draw, so they leave the draw order of the pair under
  // test alone.
  test::pairUp(group, {{0, 1}, {2, 3}});
  const std::int32_t start = test::stateWithDraws(c.draws);
  Random rng(start);

  test::playPunishmentGame(group, parameters, rng);

  EXPECT_EQ(test::payoffsOf(group), c.payoffs);
  // Catches a draw that leaves the payoffs untouched, such as the Sharer's at cost 0. An extra or
  // missing one would shift the random numbers of everything that runs afterwards.
  EXPECT_EQ(drawsBetween(start, rng.state()), static_cast<std::int64_t>(c.draws.size()));
}

// With a Grabber and two Punishers among the four, p = 2/3 - 0.2.
const double kP = 2.0 / 3.0 - 0.2;

// The Sharer and Punisher rows have a cost of 0.5 but no draws: meeting a Punisher is not enough,
// only a contest with a Grabber starts the second-order pass. In
// GrabberPunisherGrabberWinsWithCost the Grabber takes 2, the losing Punisher ends at -3 - 0.125,
// the Sharer at 1 - 0.5 and the other Punisher at 1 - 0.125 = 0.875.
INSTANTIATE_TEST_SUITE_P(
    EveryPair, PunishmentPairTest,
    ::testing::Values(
        PairCase{"GrabberGrabberFirstWins", Grabber, Grabber, 0.0, {below(0.5)}, {2, -3, 1, 1}},
        PairCase{"GrabberGrabberSecondWins", Grabber, Grabber, 0.0, {atLeast(0.5)}, {-3, 2, 1, 1}},
        PairCase{"GrabberSharer", Grabber, Sharer, 0.0, {}, {2, 0, 1, 1}},
        PairCase{"SharerGrabber", Sharer, Grabber, 0.0, {}, {0, 2, 1, 1}},
        PairCase{"SharerSharer", Sharer, Sharer, 0.0, {}, {1, 1, 1, 1}},
        PairCase{"SharerPunisher", Sharer, Punisher, 0.5, {}, {1, 1, 1, 1}},
        PairCase{"PunisherSharer", Punisher, Sharer, 0.5, {}, {1, 1, 1, 1}},
        PairCase{"PunisherPunisher", Punisher, Punisher, 0.5, {}, {1, 1, 1, 1}},
        // Punishers win: the Grabber pays C, each Punisher gains V / nP = 1; then one draw
        // for the Sharer, which changes nothing at cost 0.
        PairCase{"GrabberPunisherPunishersWin",
                 Grabber,
                 Punisher,
                 0.0,
                 {below(kP), anyDraw()},
                 {-3, 1, 1, 2}},
        PairCase{"GrabberPunisherGrabberWins",
                 Grabber,
                 Punisher,
                 0.0,
                 {atLeast(kP), anyDraw()},
                 {2, -3, 1, 1}},
        PairCase{"PunisherGrabberPunishersWin",
                 Punisher,
                 Grabber,
                 0.0,
                 {below(kP), anyDraw()},
                 {1, -3, 1, 2}},
        PairCase{"PunisherGrabberGrabberWins",
                 Punisher,
                 Grabber,
                 0.0,
                 {atLeast(kP), anyDraw()},
                 {-3, 2, 1, 1}},
        // Cost 0.5: the Sharer pays 0.5, each Punisher (0.5 / 2) * 0.5.
        PairCase{"GrabberPunisherPunishersWinWithCost",
                 Grabber,
                 Punisher,
                 0.5,
                 {below(kP), anyDraw()},
                 {-3, 0.875, 0.5, 1.875}},
        PairCase{"GrabberPunisherGrabberWinsWithCost",
                 Grabber,
                 Punisher,
                 0.5,
                 {atLeast(kP), anyDraw()},
                 {2, -3.125, 0.5, 0.875}}),
    [](const ::testing::TestParamInfo<PairCase>& info) { return std::string(info.param.name); });

// The defaults: V 2, C 3, winning constant 0.2; 5 Grabbers, 5 Sharers, 10 Punishers.
// Member 0 (Grabber) meets member 10 (Punisher); the other pairs take no draw.
class TwentyMemberContestTest : public ::testing::Test {
 protected:
  // Slots 0 to 4 hold the Grabbers, 5 to 9 the Sharers and 10 to 19 the Punishers. The pairs use
  // each slot once. Grabbers 1 to 4 meet Sharers 5 to 8, Sharer 9 meets Punisher 11, and the rest
  // are Punishers among themselves, which leaves a single contest.
  void SetUp() override {
    test::pairUp(
        group,
        {{0, 10}, {1, 5}, {2, 6}, {3, 7}, {4, 8}, {9, 11}, {12, 13}, {14, 15}, {16, 17}, {18, 19}});
  }
  // Built anew for each test, before SetUp pairs the members, so a test may change parameters or
  // payoffs freely.
  CGroup group = test::makeGroup(5, 5, 10);
  ModelParameters parameters;
};

TEST_F(TwentyMemberContestTest, PunishersWinAtSevenFifteenths) {
  // One contest draw below 7/15, then one draw for each of the five Sharers.
  const std::int32_t start = test::stateWithDraws(
      {below(7.0 / 15.0), anyDraw(), anyDraw(), anyDraw(), anyDraw(), anyDraw()});
  Random rng(start);
  test::playPunishmentGame(group, parameters, rng);

  EXPECT_EQ(drawsBetween(start, rng.state()), 6);
  EXPECT_EQ(group.agents[0].payoff, -3.0);
  // The losing Grabber's value is shared by all ten Punishers, 2 / 10 = 0.2, and the one who
  // fought gets no more than the others.
  EXPECT_EQ(group.agents[10].payoff, 0.2);
  // These Punishers did not fight. They add the 0.2 to the 1 from their own split, so payoffs must
  // accumulate and not be overwritten.
  for (std::int32_t i = 11; i < 20; ++i) EXPECT_EQ(group.agents[i].payoff, 0.2 + 1.0) << i;
  for (std::int32_t i = 1; i < 5; ++i) EXPECT_EQ(group.agents[i].payoff, 2.0) << i;
  // Sharers who met a Grabber get nothing, while Sharer 9, paired with a Punisher, keeps half the
  // value.
  for (std::int32_t i = 5; i < 9; ++i) EXPECT_EQ(group.agents[i].payoff, 0.0) << i;
  EXPECT_EQ(group.agents[9].payoff, 1.0);
}

TEST_F(TwentyMemberContestTest, GrabberWinsAtAndAboveSevenFifteenths) {
  // Only the contest draw is constrained. The five second-order draws may take any value, yet they
  // still count towards the six expected below.
  const std::int32_t start = test::stateWithDraws({atLeast(7.0 / 15.0)});
  Random rng(start);
  test::playPunishmentGame(group, parameters, rng);
  EXPECT_EQ(drawsBetween(start, rng.state()), 6);
  EXPECT_EQ(group.agents[0].payoff, 2.0);
  EXPECT_EQ(group.agents[10].payoff, -3.0);
  // When the Grabber wins, the loss of 3 falls on the Punisher who fought. The others keep just
  // their split of 1.
  EXPECT_EQ(group.agents[11].payoff, 1.0);
}

TEST_F(TwentyMemberContestTest, SecondOrderCostChargesEverySharerAndSplitsHalfOverPunishers) {
  // Changed after SetUp and before the game, which takes the parameters as an argument, so the
  // pairing is unaffected.
  parameters.secondOrderCost = 0.5;
  const std::int32_t start = test::stateWithDraws({atLeast(7.0 / 15.0)});
  Random rng(start);
  test::playPunishmentGame(group, parameters, rng);
  // Five Sharers: each pays 0.5; each of the 10 Punishers pays 5 * 0.5 * 0.5 / 10.
  for (std::int32_t i = 5; i < 9; ++i) EXPECT_EQ(group.agents[i].payoff, -0.5) << i;
  EXPECT_EQ(group.agents[9].payoff, 1.0 - 0.5);
  // The tolerance allows for rounding in the Punisher's part: one Sharer's charge comes to 0.5 *
  // 0.5 / 10 = 0.025, which has no exact double. The Punisher who lost the contest pays the same
  // part as the rest.
  EXPECT_DOUBLE_EQ(group.agents[10].payoff, -3.0 - 0.125);
  for (std::int32_t i = 11; i < 20; ++i) EXPECT_DOUBLE_EQ(group.agents[i].payoff, 1.0 - 0.125) << i;
}

// Draws lie below 1 and the Punishers need one strictly below p, so p at or under 0 makes the
// Grabber certain to win and p = 1 makes the Punishers certain. No clamping of p is needed for
// this. The three constants give 0.5 - 0.5 = 0, 0.5 - 0.75 = -0.25 and 0.5 + 0.5 = 1.
TEST(PunishmentContestTest, OddsOutsideZeroToOne) {
  struct Case {
    const char* name;
    double winConstant;
    // A generator state whose next number is the extreme draw, the one most likely to expose a
    // comparison that includes the boundary.
    std::int32_t start;
    double grabberPayoff;
  };
  // {Grabber, Punisher}: the Punishers' share is 1/2.
  const Case cases[] = {
      {"p = 0: the Grabber wins even the smallest draw", 0.5, test::stateBeforeSmallestDraw(), 2.0},
      {"p < 0", 0.75, test::stateBeforeSmallestDraw(), 2.0},
      {"p = 1: the Punishers win even the largest draw", -0.5, test::stateBeforeLargestDraw(),
       -3.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CGroup group = test::makeGroup({Grabber, Punisher});
    ModelParameters parameters;
    parameters.winConstant = c.winConstant;
    test::pairUp(group, {{0, 1}});
    Random rng(c.start);
    test::playPunishmentGame(group, parameters, rng);
    EXPECT_EQ(group.agents[0].payoff, c.grabberPayoff);
    // The contest takes its draw even when p has already settled the result, so the number of
    // draws does not depend on the odds.
    EXPECT_EQ(drawsBetween(c.start, rng.state()), 1);
  }
}

// [Sharer, Grabber, Punisher, Sharer]: the Sharers (0 and 3) split, then the Grabber wins its
// contest (p = 1/2 - 0.2) and the pass runs over both Sharers at cost 0.5, one draw each;
// a charged Sharer pays 0.5 and the one Punisher 0.25.
TEST(SecondOrderPunishmentTest, EachSharerIsChargedOnADrawBelowTheProbability) {
  struct Case {
    const char* name;
    double probability;
    // The first entry lets the Grabber win the contest; the next two belong to Sharers 0 and 3, in
    // member order.
    std::vector<test::DrawTest> draws;
    std::vector<double> payoffs;
  };
  // The Punisher's payoff shows how many Sharers were charged: -3 for none, -3.25 for one, and -3
  // - 2 * 0.25 = -3.5 for both. The two middle rows differ only in which Sharer drew below 0.5, so
  // mixing up the order of the Sharers would fail.
  const Case cases[] = {
      {"certain", 1.0, {atLeast(0.3), anyDraw(), anyDraw()}, {0.5, 2, -3.5, 0.5}},
      {"first charged", 0.5, {atLeast(0.3), below(0.5), atLeast(0.5)}, {0.5, 2, -3.25, 1}},
      {"second charged", 0.5, {atLeast(0.3), atLeast(0.5), below(0.5)}, {1, 2, -3.25, 0.5}},
      {"never", 0.0, {atLeast(0.3), anyDraw(), anyDraw()}, {1, 2, -3, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CGroup group = test::makeGroup({Sharer, Grabber, Punisher, Sharer});
    ModelParameters parameters;
    parameters.secondOrderProb = c.probability;
    parameters.secondOrderCost = 0.5;
    test::pairUp(group, {{0, 3}, {1, 2}});
    const std::int32_t start = test::stateWithDraws(c.draws);
    Random rng(start);

    test::playPunishmentGame(group, parameters, rng);

    EXPECT_EQ(test::payoffsOf(group), c.payoffs);
    // Three draws in every row, one contest and two Sharers, even at probability 0 or 1, where the
    // Sharers' draws can't change anything.
    EXPECT_EQ(drawsBetween(start, rng.state()), 3);
  }
}

// A group may use all of its member slots; every pair must still play once.
TEST(PunishmentGameTest, EveryPairPlaysInAGroupOfAHundred) {
  CGroup group = test::makeGroup(std::vector<std::int32_t>(kMemberSlots, Sharer));
  // pairUp is called once for each pair, so a call has to leave the partners set by earlier calls
  // in place. The loop relies on an even number of slots.
  for (std::int32_t i = 0; i < kMemberSlots; i += 2) test::pairUp(group, {{i, i + 1}});
  Random rng(9);
  test::playPunishmentGame(group, ModelParameters{}, rng);
  for (std::int32_t i = 0; i < kMemberSlots; ++i) {
    // Exactly 1 tells the failures apart: a pair left out would stay at 0, and one that played
    // twice would reach 2.
    EXPECT_EQ(group.agents[i].payoff, 1.0) << "member " << i;
  }
}

TEST(PunishmentGameTest, NoPunisherMeansNoContestAndNoSecondOrderDraws) {
  CGroup group = test::makeGroup({Grabber, Sharer, Grabber, Grabber, Sharer, Sharer});
  test::pairUp(group, {{0, 1}, {2, 3}, {4, 5}});
  // The fight between members 2 and 3 takes the only draw, and member 2 wins it. Had the
  // second-order pass run, the three Sharers would have drawn as well.
  const std::int32_t start = test::stateWithDraws({below(0.5)});
  Random rng(start);
  test::playPunishmentGame(group, ModelParameters{}, rng);
  EXPECT_EQ(test::payoffsOf(group), (std::vector<double>{2, 0, 2, -3, 1, 1}));
  EXPECT_EQ(drawsBetween(start, rng.state()), 1);
}

TEST(PunishmentGameTest, StaleMarksAreClearedBeforeThePass) {
  CGroup group = test::makeGroup({Sharer, Sharer});
  test::pairUp(group, {{0, 1}});
  // Both members look as if they had already played. If the game relied on these marks without
  // resetting them, it would skip the pair and leave both payoffs at 0 instead of 1.
  group.agents[0].handled = group.agents[1].handled = true;
  Random rng(3);
  test::playPunishmentGame(group, ModelParameters{}, rng);
  EXPECT_EQ(test::payoffsOf(group), (std::vector<double>{1, 1}));
}

}  // namespace
}  // namespace quillmere
