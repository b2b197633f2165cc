// The sweep plots' geometry and drawing, recorded: scale, ticks, cells, panels, triangle.
#include <gtest/gtest.h>

#include <cmath>

#include "charts/HeatmapPlot.h"
#include "charts/PlotStyle.h"
#include "charts/RecordingCanvas.h"
#include "charts/SeriesPlot.h"
#include "charts/SimplexPlot.h"

namespace quillmere {
namespace {

int count(const RecordingCanvas& canvas, PlotOp op) {
  int n = 0;
  for (const PlotMark& mark : canvas.marks()) n += mark.op == op;
  return n;
}

bool hasText(const RecordingCanvas& canvas, const std::string& text) {
  for (const PlotMark& mark : canvas.marks()) {
    if (mark.op == PlotOp::Text && mark.text == text) return true;
  }
  return false;
}

TEST(PlotStyle, ViridisRunsFromPurpleToYellowBetweenItsStops) {
  const struct {
    double t;
    Rgb colour;
  } cases[] = {{0, {68, 1, 84}},          {1, {253, 231, 37}}, {0.5, {33, 144, 140}},
               {1.0 / 16, {70, 23, 104}}, {-2, {68, 1, 84}},   {7, {253, 231, 37}}};
  for (const auto& c : cases) EXPECT_EQ(viridis(c.t), c.colour) << c.t;
}

TEST(PlotStyle, TicksAreRoundStepsCoveringTheRange) {
  const struct {
    double low, high;
    int maxTicks;
    std::vector<double> ticks;
  } cases[] = {{0.01, 0.4, 5, {0, 0.1, 0.2, 0.3, 0.4}},
               {0, 1990, 4, {0, 500, 1000, 1500, 2000}},
               {0.12, 0.13, 5, {0.12, 0.122, 0.124, 0.126, 0.128, 0.13}},
               {2, 2, 5, {1.8, 1.9, 2.0, 2.1, 2.2}}};  // one value: a tenth around it
  for (const auto& c : cases) {
    const std::vector<double> ticks = niceTicks(c.low, c.high, c.maxTicks);
    ASSERT_EQ(ticks.size(), c.ticks.size()) << c.low << ".." << c.high;
    for (std::size_t i = 0; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i], c.ticks[i], 1e-12);
  }
  EXPECT_EQ(tickLabel(0.1 * 3, 0.1), "0.3");
  EXPECT_EQ(tickLabel(1500, 500), "1500");
  EXPECT_EQ(tickLabel(-1e-17, 0.1), "0.0");
  EXPECT_EQ(tickLabel(0.125, 0.025), "0.12");
}

HeatmapData twoByTwo() {
  return {"migration",
          "conformism",
          "punisher-share-mean",
          {"0", "0.1"},
          {"1", "3"},
          {{2, 0.2}, {2, 0.6}, {1, 0.4}, {0, 0}},
          ""};
}

TEST(HeatmapPlot, CellsTileTheGridFromTheBottomLeftAndTheScaleSpansTheOuterTicks) {
  const HeatmapData data = twoByTwo();
  const HeatmapLayout layout = heatmapLayout(data, {1004, 827});
  ASSERT_EQ(layout.ticks.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_NEAR(layout.ticks[i], 0.2 + 0.1 * i, 1e-12);
  EXPECT_NEAR(heatmapScalePosition(layout, 0.4), 0.5, 1e-12);
  const Box first = heatmapCellBox(layout, data, 0, 0);
  const Box last = heatmapCellBox(layout, data, 1, 1);
  EXPECT_DOUBLE_EQ(first.x1, layout.grid.x1);
  EXPECT_DOUBLE_EQ(first.y2, layout.grid.y2);  // the first y value at the bottom
  EXPECT_DOUBLE_EQ(last.x2, layout.grid.x2);
  EXPECT_DOUBLE_EQ(last.y1, layout.grid.y1);
  EXPECT_DOUBLE_EQ(heatmapCellBox(layout, data, 1, 0).x1, first.x2);
  EXPECT_LT(layout.grid.x2, layout.colourBar.x1);
  EXPECT_LE(layout.colourBar.x2, 1004);
}

TEST(HeatmapPlot, DrawsColouredCellsACrossedMissingCellTheColourBarAndItsTexts) {
  const HeatmapData data = twoByTwo();
  RecordingCanvas canvas(1004, 827);
  drawHeatmap(canvas, data);
  EXPECT_EQ(count(canvas, PlotOp::Polygon), 4 + 64);
  // The lowest cell takes the scale's first colour, the missing one is grey.
  EXPECT_EQ(canvas.marks()[2].color, viridis(0));
  EXPECT_EQ(canvas.marks()[5].color, kMissingColour);
  EXPECT_EQ(canvas.marks()[6].op, PlotOp::Polyline);  // the cross
  for (const char* text : {"migration", "conformism", "0", "0.1", "1", "3", "0.2", "0.6",
                           "punisher-share-mean, mean over replicates",
                           "replicates per cell: 1 to 2; crossed cells: no runs"}) {
    EXPECT_TRUE(hasText(canvas, text)) << text;
  }
}

SeriesPanel panel(const std::string& title) {
  SeriesPanel p{title, 3, {0, 10, 20}, {}, {}, {}};
  p.grabber = {{0.2, 0.2, 0.2}, {0.1, 0.1, 0.1}, {0.3, 0.3, 0.3}};
  p.sharer = {{0.3, 0.3, 0.3}, {0.3, 0.3, 0.3}, {0.3, 0.3, 0.3}};
  p.punisher = {{0.5, 0.5, 0.5}, {-0.5, -0.5, -0.5}, {1.5, 1.5, 1.5}};
  return p;
}

TEST(SeriesPlot, ColumnsAndDefaultSizesFollowTheNumberOfPanels) {
  const struct {
    int panels, columns;
  } cases[] = {{1, 1}, {2, 2}, {3, 3}, {4, 2}, {6, 3}, {9, 3}, {10, 4}, {12, 4}};
  for (const auto& c : cases) EXPECT_EQ(seriesColumns(c.panels), c.columns) << c.panels;
  EXPECT_EQ(seriesDefaultSize(1).width, 1004);    // 8.5 cm at 300 dpi
  EXPECT_EQ(seriesDefaultSize(4).width, 2055);    // 17.4 cm
  EXPECT_EQ(seriesDefaultSize(12).height, 1772);  // 3 rows of 5 cm
}

TEST(SeriesPlot, PanelsShareTheGenerationAxisAndBandsStayWithinShares) {
  SeriesData data{{panel("a"), panel("b"), panel("c"), panel("d")}, ""};
  data.panels[3].generations = {0, 10, 30};
  const SeriesLayout layout = seriesLayout(data, {2055, 1182});
  EXPECT_EQ(layout.columns, 2);
  EXPECT_EQ(layout.rows, 2);
  EXPECT_EQ(layout.lastGeneration, 30);
  const Box& frame = layout.frames[3];
  EXPECT_GT(frame.x1, layout.frames[2].x2);
  EXPECT_GT(frame.y1, layout.frames[1].y2);
  const Point origin = seriesPoint(layout, frame, 0, 0);
  const Point corner = seriesPoint(layout, frame, 30, 1);
  EXPECT_DOUBLE_EQ(origin.x, frame.x1);
  EXPECT_DOUBLE_EQ(origin.y, frame.y2);
  EXPECT_DOUBLE_EQ(corner.x, frame.x2);
  EXPECT_DOUBLE_EQ(corner.y, frame.y1);

  RecordingCanvas canvas(2055, 1182);
  drawSeries(canvas, {{panel("only")}, ""});
  EXPECT_EQ(count(canvas, PlotOp::Polygon), 3);
  // The Punisher band, -0.5 to 1.5, is drawn from share 0 to share 1.
  const SeriesLayout one = seriesLayout({{panel("only")}, ""}, {2055, 1182});
  const PlotMark& band = canvas.marks()[2];
  ASSERT_EQ(band.points.size(), 6u);
  EXPECT_DOUBLE_EQ(band.points[0].y, one.frames[0].y1);
  EXPECT_DOUBLE_EQ(band.points[5].y, one.frames[0].y2);
  EXPECT_EQ(band.color, kPunisherColour);
  EXPECT_EQ(canvas.marks()[3].color, kGrabberColour);  // the mean lines follow the bands
  EXPECT_TRUE(hasText(canvas, "only (n = 3)"));
}

TEST(SimplexPlot, CornersFormAnEquilateralTriangleAndRunsSitAtTheirMix) {
  const SimplexLayout t = simplexLayout({1004, 954});
  const auto distance = [](Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); };
  EXPECT_NEAR(distance(t.sharer, t.grabber), distance(t.grabber, t.punisher), 1e-9);
  EXPECT_NEAR(distance(t.sharer, t.punisher), distance(t.grabber, t.punisher), 1e-9);
  EXPECT_LT(t.sharer.x, t.grabber.x);
  EXPECT_LT(t.punisher.y, t.sharer.y);

  const Point pureSharer = simplexPosition(t, {0, 1, 0});
  EXPECT_DOUBLE_EQ(pureSharer.x, t.sharer.x);
  EXPECT_DOUBLE_EQ(pureSharer.y, t.sharer.y);
  const Point even = simplexPosition(t, {1, 1, 1});
  EXPECT_NEAR(even.x, (t.sharer.x + t.grabber.x + t.punisher.x) / 3, 1e-9);
  EXPECT_NEAR(even.y, (t.sharer.y + t.grabber.y + t.punisher.y) / 3, 1e-9);

  RecordingCanvas canvas(1004, 954);
  drawSimplexPlot(canvas, {{{0.5, 0.5, 0}, {0, 0, 1}}, false, "game=property"});
  EXPECT_EQ(count(canvas, PlotOp::Circle), 2);
  for (const PlotMark& mark : canvas.marks()) {
    if (mark.op != PlotOp::Circle) continue;
    const Point expected = simplexPosition(
        t, mark.points[0].x < t.punisher.x + 1e-9 && mark.points[0].y < t.sharer.y - 1
               ? StrategyMix{0, 0, 1}
               : StrategyMix{0.5, 0.5, 0});
    EXPECT_NEAR(mark.points[0].x, expected.x, 1e-9);
    EXPECT_NEAR(mark.points[0].y, expected.y, 1e-9);
  }
  for (const char* text :
       {"Sharer", "Grabber", "Punisher", "final shares of 2 runs, game=property"}) {
    EXPECT_TRUE(hasText(canvas, text)) << text;
  }
}

}  // namespace
}  // namespace quillmere
