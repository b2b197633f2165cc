// Average payoff chart: scale, the groups it reads, sweep restarts and new runs.
#include <gtest/gtest.h>

#include "ChartTestSupport.h"
#include "charts/live/AveragePayoffChart.h"

namespace quillmere {
namespace {

using testing::concat;
using testing::rectangle;
using testing::stroke;

constexpr testing::Style kBlue{Color::Blue, 1, Color::White};
constexpr testing::Style kBar{Color::White, 1, Color::White};
constexpr int kGames = 5;

GroupArray withMeanPayoff(double meanPayoff, int nGroups) {
  GroupArray groups{};
  for (int g = 0; g < kMaxGroups; ++g) {
    groups[g].meanPayoff = g < nGroups ? meanPayoff : 1000.0;
  }
  return groups;
}

// Drawn y on a 681 x 217 window: payoff per game 1 -> 18, 0.5 -> 108, 0 -> 198.
const GroupArray kHalf = withMeanPayoff(2.5, 25);
const GroupArray kFull = withMeanPayoff(5.0, 25);
const GroupArray kNone = withMeanPayoff(0.0, 25);

class AveragePayoffChartTest : public ::testing::Test {
 protected:
  std::vector<CanvasCall> drawOne(const GroupArray& groups, int nGroups, int generation) {
    const std::size_t before = canvas.calls().size();
    chart.draw(canvas, groups, nGroups, generation, kGames);
    return testing::callsFrom(canvas, before);
  }

  RecordingCanvas canvas{681, 217};
  AveragePayoffChart chart;
};

TEST(AveragePayoffScale, UnitIsHeightOverTwelve) {
  EXPECT_DOUBLE_EQ(averagePayoffYUnit(217), 217.0 / 12);
}

// The divisor is the number of groups times the games of a generation, exact also where the
// product does not fit 32 bits.
TEST(AveragePayoffScale, PayoffPerGameOfEveryGroupSetsTheHeight) {
  struct Case {
    double payoffSum;
    int nGroups, games;
    double y;
  };
  const Case cases[] = {
      {62.5, 25, 5, 5.0},                   // 0.5 per game
      {0.0, 25, 5, 10.0},                   // 0 per game
      {2.5e10, 25, 1000000000, 0.0},        // 1 per game
      {-2147483647.0, 1, 2147483647, 20.0}  // -1 per game
  };
  for (const Case& c : cases) {
    EXPECT_EQ(averagePayoffY(c.payoffSum, c.nGroups, c.games, 1.0), c.y)
        << c.nGroups << " groups, " << c.games << " games";
  }
}

TEST_F(AveragePayoffChartTest, PayoffPerGameSetsTheHeightOfTheFirstPoint) {
  struct Case {
    const char* name;
    double meanPayoff;
    int nGroups;
    int y;
  };
  const Case cases[] = {
      {"0.5 per game", 2.5, 25, 108},
      {"0 per game", 0.0, 25, 198},
      {"1 per game", 5.0, 25, 18},
      {"groups beyond nGroups are not read", 2.5, 4, 108},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<CanvasCall> expected = concat({
        stroke(0, c.y, 0, c.y, kBlue),
        {rectangle(2, 0, 10, 217, kBar)},
    });
    EXPECT_EQ(drawOne(withMeanPayoff(c.meanPayoff, c.nGroups), c.nGroups, 0), expected);
  }
}

// After `drawnBefore` generations at 0.5 per game, the generation drawn next: a stroke from
// the previous point, or from its own point where the curve restarts or a new run starts,
// then the bar.
TEST(AveragePayoffSweep, EachGenerationStrokesFromThePreviousPointAndMovesTheBar) {
  struct Case {
    const char* name;
    int drawnBefore;
    const GroupArray* groups;
    int generation;
    int fromX, fromY, toX, toY;
    int barX;
  };
  const Case cases[] = {
      {"the curve advances one step per generation", 1000, &kFull, 1000, 136, 108, 136, 18, 138},
      // A vertical stroke at the left edge.
      {"the sweep restarts at generation 5000", 5000, &kNone, 5000, 0, 108, 0, 198, 2},
      {"a new run starts from its own first value", 101, &kFull, 0, 0, 18, 0, 18, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingCanvas canvas{681, 217};
    AveragePayoffChart chart;
    for (int g = 0; g < c.drawnBefore; ++g) chart.draw(canvas, kHalf, 25, g, kGames);
    const std::size_t before = canvas.calls().size();
    chart.draw(canvas, *c.groups, 25, c.generation, kGames);

    const std::vector<CanvasCall> expected = concat({
        stroke(c.fromX, c.fromY, c.toX, c.toY, kBlue),
        {rectangle(c.barX, 0, c.barX + 8, 217, kBar)},
    });
    EXPECT_EQ(testing::callsFrom(canvas, before), expected);
  }
}

}  // namespace
}  // namespace quillmere
