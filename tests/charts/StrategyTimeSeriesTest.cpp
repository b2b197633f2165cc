// Strategy time series: scale, sweep, white bar, restarts and new runs.
#include <gtest/gtest.h>

#include "ChartTestSupport.h"
#include "charts/StrategyTimeSeries.h"
#include "charts/TimeSeriesSweep.h"

namespace quillmere {
namespace {

using testing::concat;
using testing::rectangle;
using testing::stroke;

constexpr testing::Style kBlue{Color::Blue, 1, Color::White};
constexpr testing::Style kGreen{Color::Green, 1, Color::White};
constexpr testing::Style kRed{Color::Red, 1, Color::White};
constexpr testing::Style kBar{Color::White, 1, Color::White};
constexpr int kGroups = 25;

StrategySums meanShares(double grabber, double sharer, double punisher) {
  return {grabber * kGroups, sharer * kGroups, punisher * kGroups};
}

// Drawn y on a 681 x 217 window: share 1 -> 1, 0.5 -> 92, 0 -> 182.
const StrategySums kEvenMix = meanShares(0.5, 0.5, 0.5);
const StrategySums kPunishersWin = meanShares(0.0, 0.5, 1.0);

class StrategyTimeSeriesTest : public ::testing::Test {
 protected:
  void run(int firstGeneration, int lastGeneration, const StrategySums& sums) {
    for (int g = firstGeneration; g <= lastGeneration; ++g) {
      series.draw(canvas, sums, kGroups, g);
    }
  }
  std::vector<CanvasCall> drawOne(const StrategySums& sums, int generation) {
    const std::size_t before = canvas.calls().size();
    series.draw(canvas, sums, kGroups, generation);
    return testing::callsFrom(canvas, before);
  }

  RecordingCanvas canvas{681, 217};
  StrategyTimeSeries series;
};

TEST(StrategyTimeSeriesScale, StepIsWidthOver5000AndUnitIsHeightOver120) {
  EXPECT_DOUBLE_EQ(sweepXStep(681), 0.1362);
  EXPECT_DOUBLE_EQ(strategyTimeSeriesYUnit(217), 217.0 / 120);
}

TEST_F(StrategyTimeSeriesTest, GenerationZeroDrawsPointsInCurveOrderAndTheWhiteBar) {
  const std::vector<CanvasCall> expected = concat({
      stroke(0, 92, 0, 92, kBlue),   // Punisher share 0.5
      stroke(0, 1, 0, 1, kGreen),    // Grabber share 1
      stroke(0, 182, 0, 182, kRed),  // Sharer share 0
      {rectangle(2, 0, 10, 217, kBar)},
  });
  EXPECT_EQ(drawOne(meanShares(1.0, 0.0, 0.5), 0), expected);
}

TEST_F(StrategyTimeSeriesTest, GenerationOneThousandLiesAtX136) {
  run(0, 999, kEvenMix);
  const std::vector<CanvasCall> expected = concat({
      stroke(136, 92, 136, 1, kBlue),
      stroke(136, 92, 136, 182, kGreen),
      stroke(136, 92, 136, 92, kRed),
      {rectangle(138, 0, 146, 217, kBar)},
  });
  EXPECT_EQ(drawOne(kPunishersWin, 1000), expected);
}

TEST_F(StrategyTimeSeriesTest, SweepRestartsAtGeneration5000WithVerticalStrokesAtTheLeftEdge) {
  run(0, 4998, kEvenMix);
  EXPECT_EQ(drawOne(kEvenMix, 4999).at(1), testing::lineTo(680, 92, kBlue));

  const std::vector<CanvasCall> expected = concat({
      stroke(0, 92, 0, 1, kBlue),
      stroke(0, 92, 0, 182, kGreen),
      stroke(0, 92, 0, 92, kRed),
      {rectangle(2, 0, 10, 217, kBar)},
  });
  EXPECT_EQ(drawOne(kPunishersWin, 5000), expected);
}

TEST_F(StrategyTimeSeriesTest, NewRunStartsFromItsOwnFirstValuesWithoutJoiningThePreviousRun) {
  run(0, 100, kEvenMix);
  const std::vector<CanvasCall> expected = concat({
      stroke(0, 1, 0, 1, kBlue),
      stroke(0, 182, 0, 182, kGreen),
      stroke(0, 92, 0, 92, kRed),
      {rectangle(2, 0, 10, 217, kBar)},
  });
  EXPECT_EQ(drawOne(kPunishersWin, 0), expected);
}

TEST_F(StrategyTimeSeriesTest, ReadsTheWindowSizeAtEveryCall) {
  run(0, 0, kEvenMix);
  canvas.setSize(5000, 240);  // xStep 1, yUnit 2
  const std::vector<CanvasCall> expected = concat({
      stroke(0, 92, 1, 102, kBlue),
      stroke(0, 92, 1, 102, kGreen),
      stroke(0, 92, 1, 102, kRed),
      {rectangle(3, 0, 11, 240, kBar)},
  });
  EXPECT_EQ(drawOne(kEvenMix, 1), expected);
}

}  // namespace
}  // namespace quillmere
