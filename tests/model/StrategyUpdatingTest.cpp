// Strategy updating: conformist probabilities, model choice and payoff-biased imitation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "GroupFixtures.h"
#include "model/StrategyUpdating.h"

namespace quillmere {
namespace {

using test::anyDraw;
using test::atLeast;
using test::below;
using test::between;
using test::drawsBetween;
using test::pick;

TEST(ConformistChoiceTest, SharesRaisedToTheConformism) {
  // A group of 20 with 10 Grabbers, 6 Sharers and 4 Punishers.
  CGroup group = test::makeGroup(10, 6, 4);

  const ConformistChoice linear =
      conformistChoice(group.freqGrabber, group.freqSharer, group.freqPunisher, 1.0);
  EXPECT_DOUBLE_EQ(linear.qG, 0.5);
  EXPECT_DOUBLE_EQ(linear.qS, 0.3);

  const ConformistChoice squared =
      conformistChoice(group.freqGrabber, group.freqSharer, group.freqPunisher, 2.0);
  EXPECT_DOUBLE_EQ(squared.qG, 25.0 / 38.0);
  EXPECT_DOUBLE_EQ(squared.qS, 9.0 / 38.0);
  EXPECT_EQ(squared.choose(25.0 / 38.0 - 1e-9), Grabber);
  EXPECT_EQ(squared.choose(25.0 / 38.0 + 1e-9), Sharer);
  EXPECT_EQ(squared.choose(34.0 / 38.0 - 1e-9), Sharer);
  EXPECT_EQ(squared.choose(34.0 / 38.0 + 1e-9), Punisher);
}

TEST(ConformistChoiceTest, ChooseTakesEachBoundaryForTheUpperInterval) {
  const ConformistChoice choice{0.25, 0.5};
  EXPECT_EQ(choice.choose(0.0), Grabber);
  EXPECT_EQ(choice.choose(0.25), Sharer);
  EXPECT_EQ(choice.choose(0.75), Punisher);
  EXPECT_EQ(choice.choose(0.999), Punisher);
}

// All three weights underflow: the strategies with the largest share take all the weight.
TEST(ConformistChoiceTest, UnderflowLeavesTheMajority) {
  struct Case {
    const char* name;
    double g, s, p;
    double conformism;
    double qG, qS;
  };
  const Case cases[] = {
      {"one majority", 0.5, 0.25, 0.25, 2000.0, 1.0, 0.0},
      {"Punisher majority", 0.25, 0.25, 0.5, 5000.0, 0.0, 0.0},
      {"tie of two", 0.4, 0.4, 0.2, 5000.0, 0.5, 0.5},
      {"tie of three", 1.0 / 3.0, 1.0 / 3.0, 1.0 / 3.0, 5000.0, 1.0 / 3.0, 1.0 / 3.0},
      {"largest share stalls above zero", 0.6, 0.4, 0.0, 5000.0, 1.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ConformistChoice choice = conformistChoice(c.g, c.s, c.p, c.conformism);
    EXPECT_FALSE(std::isnan(choice.qG));
    EXPECT_FALSE(std::isnan(choice.qS));
    EXPECT_EQ(choice.qG, c.qG);
    EXPECT_EQ(choice.qS, c.qS);
  }
}

// The largest conformism the window accepts gives what the full count gives; 100000
// multiplications already reach the fixed point for these shares.
TEST(ConformistChoiceTest, HugeConformismMatchesTheFullCount) {
  const double shares[][3] = {
      {0.5, 0.3, 0.2}, {0.95, 0.05, 0.0}, {0.98, 0.0, 0.02}, {0.5, 0.5, 0.0}, {0.0, 0.0, 1.0},
  };
  for (const auto& share : shares) {
    SCOPED_TRACE(::testing::Message() << share[0] << " " << share[1] << " " << share[2]);
    const ConformistChoice full = conformistChoice(share[0], share[1], share[2], 100000.0);
    const ConformistChoice huge = conformistChoice(share[0], share[1], share[2], 2147483647.0);
    EXPECT_EQ(huge.qG, full.qG);
    EXPECT_EQ(huge.qS, full.qS);
    EXPECT_FALSE(std::isnan(huge.qG));
  }
}

struct UpdateCase {
  const char* name;
  std::vector<std::int32_t> strategies;
  std::vector<double> payoffs;
  double baseLine;
  std::vector<test::DrawTest> draws;
  std::vector<std::int32_t> partners;
  std::vector<std::int32_t> result;
};

void PrintTo(const UpdateCase& c, std::ostream* os) { *os << c.name; }

class UpdateStrategiesTest : public ::testing::TestWithParam<UpdateCase> {};

TEST_P(UpdateStrategiesTest, ModelsAdoptionsAndDraws) {
  const UpdateCase& c = GetParam();
  CGroup group = test::makeGroup(c.strategies);
  test::setPayoffs(group, c.payoffs);
  ModelParameters parameters;
  parameters.baseLine = c.baseLine;
  const std::int32_t start = test::stateWithDraws(c.draws);
  Random rng(start);

  updateStrategies(group, parameters, rng);

  EXPECT_EQ(test::partnersOf(group), c.partners);
  EXPECT_EQ(test::strategiesOf(group), c.result);
  EXPECT_EQ(drawsBetween(start, rng.state()), static_cast<std::int64_t>(c.draws.size()));
  for (std::int32_t i = 0; i < group.size; ++i) {
    EXPECT_EQ(group.agents[i].nextStrategy, group.agents[i].strategy) << i;
    EXPECT_EQ(group.agents[i].payoff, c.payoffs[i] + c.baseLine) << i;
  }
}

// [Grabber, Sharer] with conformism 1: qG = qS = 1/2. Each member draws a strategy; one not
// its own adds RandomInt(1), which names the other member.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateStrategiesTest,
    ::testing::Values(
        UpdateCase{"EqualPayoffsNoImitationDraw",
                   {Grabber, Sharer},
                   {1.0, 1.0},
                   0.0,
                   {atLeast(0.5), anyDraw(), below(0.5), anyDraw()},
                   {1, 0},
                   {Grabber, Sharer}},
        // Member 1's model is better by 1: adopted for certain, yet the draw is taken.
        // Member 0's model is worse: no draw. Both cannot adopt from each other.
        UpdateCase{"LargerByOneAlwaysAdopted",
                   {Grabber, Sharer},
                   {2.0, 1.0},
                   0.5,
                   {atLeast(0.5), anyDraw(), below(0.5), anyDraw(), anyDraw()},
                   {1, 0},
                   {Grabber, Grabber}},
        UpdateCase{"LargerByAQuarterAdoptedBelowAQuarter",
                   {Grabber, Sharer},
                   {0.0, 0.25},
                   0.0,
                   {atLeast(0.5), anyDraw(), below(0.5), anyDraw(), below(0.25)},
                   {1, 0},
                   {Sharer, Sharer}},
        UpdateCase{"LargerByAQuarterKeptFromAQuarter",
                   {Grabber, Sharer},
                   {0.0, 0.25},
                   0.0,
                   {atLeast(0.5), anyDraw(), below(0.5), anyDraw(), atLeast(0.25)},
                   {1, 0},
                   {Grabber, Sharer}},
        // A member that draws its own strategy is its own model, whatever the payoffs.
        UpdateCase{"OwnStrategyChosen",
                   {Grabber, Sharer},
                   {0.0, 10.0},
                   0.0,
                   {below(0.5), atLeast(0.5)},
                   {0, 1},
                   {Grabber, Sharer}},
        // The list of Grabbers is 0, 1, 2 in index order: RandomInt(3) = 2 names member 2.
        UpdateCase{"ModelDrawnFromTheOrderedList",
                   {Grabber, Grabber, Grabber, Sharer},
                   {0, 0, 0, 0},
                   0.0,
                   {below(0.75), below(0.75), below(0.75), below(0.75), pick(2, 3)},
                   {0, 1, 2, 2},
                   {Grabber, Grabber, Grabber, Sharer}},
        // Adoptions are staged: member 1 copies member 0's strategy before the call (Grabber),
        // not the Punisher member 0 adopts in the same call.
        UpdateCase{"AdoptionsAreStaged",
                   {Grabber, Sharer, Punisher},
                   {1.0, 0.0, 5.0},
                   0.0,
                   {atLeast(2.0 / 3.0), anyDraw(), below(1.0 / 3.0), anyDraw(), atLeast(2.0 / 3.0),
                    anyDraw(), anyDraw()},
                   {2, 0, 2},
                   {Punisher, Grabber, Punisher}}),
    [](const ::testing::TestParamInfo<UpdateCase>& info) { return std::string(info.param.name); });

TEST(UpdateStrategiesWholeGroupTest, EveryMemberIsItsOwnModelWithOneDrawEach) {
  CGroup group = test::makeGroup(0, 0, 20);
  for (std::int32_t i = 0; i < 20; ++i) group.agents[i].payoff = i;
  const std::int32_t start = 2468;
  Random rng(start);
  updateStrategies(group, ModelParameters{}, rng);
  EXPECT_EQ(drawsBetween(start, rng.state()), 20);
  for (std::int32_t i = 0; i < 20; ++i) {
    EXPECT_EQ(group.agents[i].partner, i);
    EXPECT_EQ(group.agents[i].strategy, Punisher);
  }
}

// At the largest conformism the majority is chosen for certain, even by the largest draw.
TEST(UpdateStrategiesWholeGroupTest, HugeConformismChoosesTheMajority) {
  CGroup group = test::makeGroup({Grabber, Grabber, Sharer});
  ModelParameters parameters;
  parameters.conformism = 2147483647.0;
  test::setPayoffs(group, {5.0, 5.0, 0.0});
  // Members 0 and 1 draw first; the Sharer's model choice gets the largest draw.
  const std::int32_t start = test::stateBefore(test::stateBefore(test::stateBeforeLargestDraw()));
  Random rng(start);
  Random draws(start);
  for (int i = 0; i < 3; ++i) draws.Uniform01();
  updateStrategies(group, parameters, rng);

  EXPECT_EQ(group.agents[2].partner, draws.RandomInt(2));
  EXPECT_EQ(group.agents[2].strategy, Grabber);
  EXPECT_EQ(drawsBetween(start, rng.state()), 5);
}

}  // namespace
}  // namespace quillmere
