// Assimilation: defeated members choose models among the conqueror's members by its shares
// and imitate them; the conqueror is left as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "GroupFixtures.h"
#include "model/Assimilation.h"

namespace quillmere {
namespace {

using test::anyDraw;
using test::atLeast;
using test::below;
using test::between;
using test::drawsBetween;
using test::pick;

// Fixes the merged numbering used in the cases: indices 0 to 3 are the conqueror's members and 4
// to 7 the defeated ones, so defeated member i is 4 + i.
constexpr std::int32_t kGroupSize = 4;

// One contest outcome with the draws it should take and what it should leave. Each strategy and
// payoff list holds kGroupSize entries, one per member slot.
struct AssimilationCase {
  // Also becomes the suffix of the test's name, so it must be unique and made of letters, digits
  // or underscores.
  const char* name;
  std::int32_t conqueror, defeated;  // group indices
  std::vector<std::int32_t> conquerorStrategies;
  std::vector<double> conquerorPayoffs;
  std::vector<std::int32_t> defeatedStrategies;
  std::vector<double> defeatedPayoffs;
  double conformism;
  double baseLine;
  // One condition per draw, in the order the draws are taken. The list serves twice: it selects
  // the generator's start state, and its length is the number of draws expected.
  std::vector<test::DrawTest> draws;
  std::vector<std::int32_t> partners;  // model indices in the merged group
  std::vector<std::int32_t> result;
};

// GoogleTest finds this overload by argument lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const AssimilationCase& c, std::ostream* os) { *os << c.name; }

class AssimilationTest : public ::testing::TestWithParam<AssimilationCase> {
 protected:
  // Sets up by hand the state a contest leaves behind, so that assimilation is tested without
  // running the games or the competition.
  void SetUp() override {
    const AssimilationCase& c = GetParam();
    // The reference is to the record inside the array, not to the temporary group, so the changes
    // below reach the groups passed to assimilateDefeated.
    CGroup& winner = (*groups)[c.conqueror] = test::makeGroup(c.conquerorStrategies);
    CGroup& loser = (*groups)[c.defeated] = test::makeGroup(c.defeatedStrategies);
    test::setPayoffs(winner, c.conquerorPayoffs);
    test::setPayoffs(loser, c.defeatedPayoffs);
    for (std::int32_t i = 0; i < kGroupSize; ++i) {
      // The two id ranges do not overlap. If a model were copied whole instead of imitated, a
      // defeated member would show an id from 100 to 103.
      winner.agents[i].id = 100 + i;
      loser.agents[i].id = 200 + i;
      // 9 is none of the three strategy codes. It must survive, since assimilation writes the new
      // strategy directly and stages nothing.
      loser.agents[i].nextStrategy = 9;
    }
    winner.victorious = true;
    winner.conquered = c.defeated;
    loser.undefeated = false;
    loser.conqueror = c.conqueror;
    parameters.groupSize = kGroupSize;
    parameters.conformism = c.conformism;
    parameters.baseLine = c.baseLine;
  }

  ModelParameters parameters;

  std::unique_ptr<GroupArray> groups = test::makeGroupArray();
  // Working space that assimilateDefeated fills; it starts with id 0 and no members.
  CGroup merged{0, 0};
};

TEST_P(AssimilationTest, ModelsAdoptionsAndDraws) {
  const AssimilationCase& c = GetParam();
  // Both records are copied before the call, which changes the groups in place.
  const CGroup conquerorBefore = (*groups)[c.conqueror];
  const CGroup defeatedBefore = (*groups)[c.defeated];
  const std::int32_t start = test::stateWithDraws(c.draws);
  Random rng(start);

  assimilateDefeated(*groups, c.defeated, parameters, merged, rng);

  const CGroup& defeated = (*groups)[c.defeated];
  // The final state is compared by its distance from the start, so a draw taken needlessly fails
  // the test even when all the members come out right.
  EXPECT_EQ(drawsBetween(start, rng.state()), static_cast<std::int64_t>(c.draws.size()));
  EXPECT_EQ(test::partnersOf(defeated), c.partners);
  EXPECT_EQ(test::strategiesOf(defeated), c.result);
  EXPECT_EQ(defeated.size, kGroupSize);
  EXPECT_EQ(test::idsOf(defeated), (std::vector<std::int32_t>{200, 201, 202, 203}));
  for (std::int32_t i = 0; i < kGroupSize; ++i) {
    // The base line is added to the defeated members' payoffs and stays there. In PureConqueror -3
    // becomes -2.5, which makes the gap to the model 3 - (-2.5) = 5.5.
    EXPECT_EQ(defeated.agents[i].payoff, c.defeatedPayoffs[i] + c.baseLine) << i;
    EXPECT_EQ(defeated.agents[i].nextStrategy, 9) << i;
  }
  // The conqueror gets no base line here, and none of its members change.
  test::expectSameGroup((*groups)[c.conqueror], conquerorBefore);
  // The defeated group's own share and flag stay as they were, although its strategies may have
  // changed.
  EXPECT_EQ(defeated.freqGrabber, defeatedBefore.freqGrabber);
  EXPECT_EQ(defeated.undefeated, false);

  // The merged record carries the shares of the conqueror alone, not those of all eight members.
  // They are computed on a copy so that conquerorBefore stays untouched.
  CGroup conquerorShares = conquerorBefore;
  conquerorShares.computeShares();
  EXPECT_EQ(merged.freqGrabber, conquerorShares.freqGrabber);
  EXPECT_EQ(merged.freqSharer, conquerorShares.freqSharer);
  EXPECT_EQ(merged.freqPunisher, conquerorShares.freqPunisher);
}

// The draws fall into two passes. First each member in turn draws a strategy and, if it is not its
// own, a model among the conqueror's members with that strategy. After that come the imitation
// draws, one for each member whose model is better off. In MixedConquerorAdoptsBelowTheGap the
// eighth and last draw is therefore member 0's: below 0.25 it adopts, and in the next case, from
// 0.25 on, it keeps its strategy.
INSTANTIATE_TEST_SUITE_P(
    Cases, AssimilationTest,
    ::testing::Values(
        // Every defeated member not a Punisher draws Punisher for certain, takes conqueror's
        // member trunc(u * 4) as model, and adopts since the gap (3 against -3 + 0.5) is above 1.
        // The Punisher draws its own strategy and nothing more.
        AssimilationCase{"PureConqueror",
                         1,
                         0,
                         {Punisher, Punisher, Punisher, Punisher},
                         {3, 3, 3, 3},
                         {Grabber, Sharer, Punisher, Grabber},
                         {-3, -3, -3, -3},
                         1.0,
                         0.5,
                         {anyDraw(), pick(2, 4), anyDraw(), pick(0, 4), anyDraw(), anyDraw(),
                          pick(3, 4), anyDraw(), anyDraw(), anyDraw()},
                         {2, 0, 6, 3},
                         {Punisher, Punisher, Punisher, Punisher}},
        // Conqueror shares 1/2, 1/4, 1/4. Member 0 (Sharer) takes Grabber 0, better by 1/4;
        // member 1 takes the Sharer 2 with an equal payoff and member 2 takes Grabber 1 with a
        // lower one: no imitation draw for either; member 3 draws its own Punisher.
        AssimilationCase{"MixedConquerorAdoptsBelowTheGap",
                         0,
                         2,
                         {Grabber, Grabber, Sharer, Punisher},
                         {0.25, 0, 0, 0},
                         {Sharer, Grabber, Punisher, Punisher},
                         {0, 0, 1, 0},
                         1.0,
                         0.0,
                         {below(0.5), pick(0, 2), between(0.5, 0.75), anyDraw(), below(0.5),
                          pick(1, 2), atLeast(0.75), below(0.25)},
                         {0, 2, 1, 7},
                         {Grabber, Grabber, Punisher, Punisher}},
        AssimilationCase{"MixedConquerorKeepsFromTheGap",
                         3,
                         1,
                         {Grabber, Grabber, Sharer, Punisher},
                         {0.25, 0, 0, 0},
                         {Sharer, Grabber, Punisher, Punisher},
                         {0, 0, 1, 0},
                         1.0,
                         0.0,
                         {below(0.5), pick(0, 2), between(0.5, 0.75), anyDraw(), below(0.5),
                          pick(1, 2), atLeast(0.75), atLeast(0.25)},
                         {0, 2, 1, 7},
                         {Sharer, Grabber, Punisher, Punisher}},
        // Conformism 2: qG = 2/3, qS = 1/6; a draw in [1/2, 2/3) picks Grabber, not Sharer.
        AssimilationCase{"ConformismOfTheRun",
                         2,
                         0,
                         {Grabber, Grabber, Sharer, Punisher},
                         {0, 0, 0, 0},
                         {Sharer, Sharer, Sharer, Sharer},
                         {0, 0, 0, 0},
                         2.0,
                         0.0,
                         {between(0.5, 0.6), pick(1, 2), between(0.7, 0.8), atLeast(0.9), anyDraw(),
                          below(0.1), pick(0, 2)},
                         {1, 5, 3, 0},
                         {Sharer, Sharer, Sharer, Sharer}}),
    [](const ::testing::TestParamInfo<AssimilationCase>& info) {
      return std::string(info.param.name);
    });

}  // namespace
}  // namespace quillmere
