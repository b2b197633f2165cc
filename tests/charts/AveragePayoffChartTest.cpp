// Average payoff chart: scale, the groups it reads, sweep restarts and new runs.
#include <gtest/gtest.h>

#include "ChartTestSupport.h"
#include "charts/AveragePayoffChart.h"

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
  void run(int firstGeneration, int lastGeneration, const GroupArray& groups) {
    for (int g = firstGeneration; g <= lastGeneration; ++g) {
      chart.draw(canvas, groups, 25, g, kGames);
    }
  }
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

TEST_F(AveragePayoffChartTest, CurveAdvancesOneStepPerGeneration) {
  run(0, 999, kHalf);
  const std::vector<CanvasCall> expected = concat({
      stroke(136, 108, 136, 18, kBlue),
      {rectangle(138, 0, 146, 217, kBar)},
  });
  EXPECT_EQ(drawOne(kFull, 25, 1000), expected);
}

TEST_F(AveragePayoffChartTest, SweepRestartsAtGeneration5000WithAVerticalStroke) {
  run(0, 4999, kHalf);
  const std::vector<CanvasCall> expected = concat({
      stroke(0, 108, 0, 198, kBlue),
      {rectangle(2, 0, 10, 217, kBar)},
  });
  EXPECT_EQ(drawOne(kNone, 25, 5000), expected);
}

TEST_F(AveragePayoffChartTest, NewRunStartsFromItsOwnFirstValue) {
  run(0, 100, kHalf);
  const std::vector<CanvasCall> expected = concat({
      stroke(0, 18, 0, 18, kBlue),
      {rectangle(2, 0, 10, 217, kBar)},
  });
  EXPECT_EQ(drawOne(kFull, 25, 0), expected);
}

}  // namespace
}  // namespace quillmere
