// Strategy time series: scale, sweep, white bar, restarts and new runs.
#include <gtest/gtest.h>

#include "ChartTestSupport.h"
#include "charts/live/StrategyTimeSeries.h"
#include "charts/live/TimeSeriesSweep.h"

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

// A recording canvas resized between calls, as a user resizes the window.
class ResizableCanvas : public RecordingCanvas {
 public:
  ResizableCanvas(int width, int height)
      : RecordingCanvas(width, height), width_(width), height_(height) {}

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void resize(int width, int height) {
    width_ = width;
    height_ = height;
  }

 private:
  int width_;
  int height_;
};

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

  ResizableCanvas canvas{681, 217};
  StrategyTimeSeries series;
};

TEST(StrategyTimeSeriesScale, StepIsWidthOver5000AndUnitIsHeightOver120) {
  EXPECT_DOUBLE_EQ(sweepXStep(681), 0.1362);
  EXPECT_DOUBLE_EQ(strategyTimeSeriesYUnit(217), 217.0 / 120);
}

// After `drawnBefore` generations of an even mix (0.5 each), the generation drawn next: a
// stroke per curve from the previous point, or from its own point where the curve starts
// or restarts, in the order Punisher (blue), Grabber (green), Sharer (red); then the bar.
TEST(StrategyTimeSeriesSweep, EachGenerationStrokesFromThePreviousPointAndMovesTheBar) {
  struct Point {
    int x, punisher, grabber, sharer;
  };
  struct Case {
    const char* name;
    int drawnBefore;
    StrategySums sums;
    int generation;
    Point from, to;
    int barX;
  };
  const Case cases[] = {
      // Generation 0 draws points.
      {"generation 0", 0, meanShares(1.0, 0.0, 0.5), 0, {0, 92, 1, 182}, {0, 92, 1, 182}, 2},
      {"generation 1000", 1000, kPunishersWin, 1000, {136, 92, 92, 92}, {136, 1, 182, 92}, 138},
      // The sweep restarts with vertical strokes at the left edge.
      {"generation 5000", 5000, kPunishersWin, 5000, {0, 92, 92, 92}, {0, 1, 182, 92}, 2},
      // A new run starts from its own first values without joining the previous run.
      {"new run", 101, kPunishersWin, 0, {0, 1, 182, 92}, {0, 1, 182, 92}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingCanvas canvas{681, 217};
    StrategyTimeSeries series;
    for (int g = 0; g < c.drawnBefore; ++g) series.draw(canvas, kEvenMix, kGroups, g);
    const std::size_t before = canvas.calls().size();
    series.draw(canvas, c.sums, kGroups, c.generation);

    const std::vector<CanvasCall> expected = concat({
        stroke(c.from.x, c.from.punisher, c.to.x, c.to.punisher, kBlue),
        stroke(c.from.x, c.from.grabber, c.to.x, c.to.grabber, kGreen),
        stroke(c.from.x, c.from.sharer, c.to.x, c.to.sharer, kRed),
        {rectangle(c.barX, 0, c.barX + 8, 217, kBar)},
    });
    EXPECT_EQ(testing::callsFrom(canvas, before), expected);
  }
}

TEST_F(StrategyTimeSeriesTest, LastGenerationOfASweepReachesTheRightEdge) {
  run(0, 4998, kEvenMix);
  EXPECT_EQ(drawOne(kEvenMix, 4999).at(1), testing::lineTo(680, 92, kBlue));
}

TEST_F(StrategyTimeSeriesTest, ReadsTheWindowSizeAtEveryCall) {
  run(0, 0, kEvenMix);
  canvas.resize(5000, 240);  // xStep 1, yUnit 2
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
