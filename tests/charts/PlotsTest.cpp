// The sweep plots' geometry and drawing, recorded: scales, ticks, cells, panels, lines,
// intervals, triangle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "charts/canvas/RecordingCanvas.h"
#include "charts/canvas/TextMeasure.h"
#include "charts/plots/HeatmapPlot.h"
#include "charts/plots/LinePlot.h"
#include "charts/plots/PlotAxis.h"
#include "charts/plots/PlotStyle.h"
#include "charts/plots/SeriesPlot.h"
#include "charts/plots/SimplexPlot.h"
#include "model/CAgent.h"

namespace quillmere {
namespace {

// Builds small data sets with known numbers, lays them out and draws them onto a canvas that
// records its marks, then compares those marks with positions, colours and texts worked out
// beforehand. A test that needs coordinates calls the layout function itself, with the same data,
// size and text measure as the drawing, as otherwise the two would not agree. Marks are kept in
// drawing order, and several tests pick them by index, so reordering what a plot draws breaks them
// even if the picture looks the same. The builder functions return fresh data by value, which a
// test may alter before it draws.
int count(const RecordingCanvas& canvas, PlotOp op) {
  int n = 0;
  for (const PlotMark& mark : canvas.marks()) n += mark.op == op;
  return n;
}

bool hasText(const RecordingCanvas& canvas, const std::string& text) {
  for (const PlotMark& mark : canvas.marks()) {
    // The whole string has to match, so a fragment of a longer caption is not found here; tests
    // that look for a fragment search the result of texts() instead.
    if (mark.op == PlotOp::Text && mark.text == text) return true;
  }
  return false;
}

// Collects the texts in drawing order, for checks that hasText() cannot make because they know
// only part of a caption.
std::vector<std::string> texts(const RecordingCanvas& canvas) {
  std::vector<std::string> found;
  for (const PlotMark& mark : canvas.marks()) {
    if (mark.op == PlotOp::Text) found.push_back(mark.text);
  }
  return found;
}

// The margin shrinks the box on all four sides: with a margin of 3, a point at x = 10 needs a box
// that starts at 7 or further left. The edges themselves count as inside.
bool within(const Box& box, Point p, double margin = 0) {
  // Coordinates clipped to an edge may miss it by a rounding error, which this slack, far below a
  // pixel, lets pass.
  constexpr double kRounding = 1e-9;
  return p.x - margin >= box.x1 - kRounding && p.x + margin <= box.x2 + kRounding &&
         p.y - margin >= box.y1 - kRounding && p.y + margin <= box.y2 + kRounding;
}

// Every point of the mark, and a dot's whole disc, inside the box.
bool markWithin(const PlotMark& mark, const Box& box) {
  // The radius widens the check for whatever kind of mark carries one, while the stroke width is
  // not counted. A mark without points passes, as all_of is true for an empty range.
  return std::all_of(mark.points.begin(), mark.points.end(),
                     [&](Point p) { return within(box, p, mark.radius); });
}

// Gives each test one text measure to pass to both the layout and the drawing call, so that labels
// take up the same room in both.
class PlotsTest : public ::testing::Test {
 protected:
  const TextMeasure measure;
};

TEST(PlotStyle, ViridisRunsFromPurpleToYellowBetweenItsStops) {
  // The last two cases lie outside 0 to 1 and expect the end colours: -2 gives the same as 0, and
  // 7 the same as 1.
  const struct {
    double t;
    Rgb colour;
  } cases[] = {{0, {68, 1, 84}},          {1, {253, 231, 37}}, {0.5, {33, 144, 140}},
               {1.0 / 16, {70, 23, 104}}, {-2, {68, 1, 84}},   {7, {253, 231, 37}}};
  for (const auto& c : cases) EXPECT_EQ(viridis(c.t), c.colour) << c.t;
}

TEST(PlotStyle, StrategiesAndGamesTakeOkabeItoColoursAndNumbersViridisInOrder) {
  EXPECT_EQ(kGrabberColour, (Rgb{0x00, 0x9E, 0x73}));
  EXPECT_EQ(kSharerColour, (Rgb{0xD5, 0x5E, 0x00}));
  EXPECT_EQ(kPunisherColour, (Rgb{0x00, 0x72, 0xB2}));
  EXPECT_EQ(categoryColour(0, 2, false), (Rgb{0xE6, 0x9F, 0x00}));
  EXPECT_EQ(categoryColour(1, 2, false), (Rgb{0x56, 0xB4, 0xE9}));
  EXPECT_EQ(categoryColour(0, 3, true), viridis(0));
  // Ordered categories are spread over 0 to 0.85 of the scale, not 0 to 1, so the last of three
  // stops short of the yellow end.
  EXPECT_EQ(categoryColour(2, 3, true), viridis(0.85));
  // Text is white on the dark end of the scale and ink on the light end.
  EXPECT_EQ(inkOn(viridis(0)), (Rgb{255, 255, 255}));
  EXPECT_EQ(inkOn(viridis(1)), kInk);
  // Each channel moves the given part of its way to 255: 0 goes to 127.5 and rounds to 128, 100
  // goes to 177.5 and rounds to 178, and 255 stays.
  EXPECT_EQ(lighter({0, 100, 255}, 0.5), (Rgb{128, 178, 255}));
}

// Ticks are multiples of a round step and run outwards past the data: 0.01 to 0.4 starts at 0, and
// 0 to 1990 ends at 2000. The limit does not cap the number of ticks exactly: 0 to 1 with a limit
// of 4 gives four steps and so five ticks.
TEST(PlotStyle, TicksAreRoundStepsCoveringTheRange) {
  const struct {
    double low, high;
    int maxTicks;
    std::vector<double> ticks;
  } cases[] = {{0.01, 0.4, 5, {0, 0.1, 0.2, 0.3, 0.4}},
               {0, 1990, 4, {0, 500, 1000, 1500, 2000}},
               {0, 1, 4, {0, 0.25, 0.5, 0.75, 1}},
               {0, 1, 2, {0, 0.5, 1}},
               {0.12, 0.13, 5, {0.12, 0.122, 0.124, 0.126, 0.128, 0.13}},
               {2, 2, 5, {1.8, 1.9, 2.0, 2.1, 2.2}}};  // one value: a tenth around it
  for (const auto& c : cases) {
    const std::vector<double> ticks = niceTicks(c.low, c.high, c.maxTicks);
    // A wrong count has to end the test here, as the loop below indexes both lists by the same i.
    ASSERT_EQ(ticks.size(), c.ticks.size()) << c.low << ".." << c.high;
    for (std::size_t i = 0; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i], c.ticks[i], 1e-12);
  }
  // The second argument is the step, and it sets the decimals: 0.1 needs one, 0.25 two and 0.025
  // three. That hides the rounding error in 0.1 * 3, and makes 0.5 read "0.50" beside 0.25.
  EXPECT_EQ(tickLabel(0.1 * 3, 0.1), "0.3");
  EXPECT_EQ(tickLabel(1500, 500), "1500");
  // A zero tick may come out of the arithmetic as a tiny negative number; its label must not keep
  // the minus sign.
  EXPECT_EQ(tickLabel(-1e-17, 0.1), "0.0");
  EXPECT_EQ(tickLabel(0.125, 0.025), "0.125");
  EXPECT_EQ(tickLabel(0.5, 0.25), "0.50");
  // Past 1e15 in powers of ten, with the digits that tell a tick from the next.
  EXPECT_EQ(tickLabel(4e307, 2e307), "4e+307");
  // The step is 0.05 in units of 1e20, so the label needs two decimals to stay apart from its
  // neighbours at 1.20e20 and 1.30e20.
  EXPECT_EQ(tickLabel(1.25e20, 5e18), "1.25e+20");
  EXPECT_EQ(tickLabel(0, 2e307), "0");
  // Here the step is 0.2 in units of 1e308, so one decimal is enough and -1.79 rounds to -1.8.
  EXPECT_EQ(tickLabel(-1.79e308, 2e307), "-1.8e+308");
  // The larger the number, the fewer the decimals: two for 0.4567, one for 12.34 and none for
  // 1234.5.
  EXPECT_EQ(shortNumber(0.4567), "0.46");
  EXPECT_EQ(shortNumber(12.34), "12.3");
  EXPECT_EQ(shortNumber(1234.5), "1234");
}

TEST_F(PlotsTest, AnAxisTakesAsManyRoundTicksAsItsLabelsLeaveRoomFor) {
  // The flag says whether the range is fixed, and the length is the axis's extent in pixels, which
  // decides how many labels fit.
  const auto ticksOf = [&](ValueRange range, bool fixed, double length, AxisDirection direction) {
    return numericAxis(range, fixed, length, direction, measure).labels;
  };
  using Labels = std::vector<std::string>;
  // Shares: quarters where there is room, then halves, then the ends.
  EXPECT_EQ(ticksOf({0, 1}, true, 600, AxisDirection::Upwards),
            (Labels{"0.00", "0.25", "0.50", "0.75", "1.00"}));
  // A shorter axis gets a coarser step, and the labels' decimals follow it: zero reads "0.00" at
  // step 0.25, "0.0" at step 0.5 and "0" at step 1.
  EXPECT_EQ(ticksOf({0, 1}, true, 100, AxisDirection::Upwards), (Labels{"0.0", "0.5", "1.0"}));
  EXPECT_EQ(ticksOf({0, 1}, true, 50, AxisDirection::Upwards), (Labels{"0", "1"}));
  EXPECT_EQ(ticksOf({0, 2000}, true, 900, AxisDirection::Across),
            (Labels{"0", "500", "1000", "1500", "2000"}));
  EXPECT_EQ(ticksOf({0, 2000}, true, 250, AxisDirection::Across), (Labels{"0", "1000", "2000"}));
  // A fixed range keeps its ends; the data's range grows to round ends.
  const PlotAxis fixed = numericAxis({0.1, 0.9}, true, 600, AxisDirection::Upwards, measure);
  EXPECT_EQ(fixed.low, 0.1);
  EXPECT_EQ(fixed.high, 0.9);
  // With fixed ends only the round values inside are labelled. At step 0.2 the neighbours 0 and 1
  // fall outside 0.1 to 0.9, so neither end has a tick.
  EXPECT_EQ(fixed.labels, (Labels{"0.2", "0.4", "0.6", "0.8"}));
  const PlotAxis data = numericAxis({0.03, 0.37}, false, 600, AxisDirection::Upwards, measure);
  EXPECT_EQ(data.low, 0);
  EXPECT_NEAR(data.high, 0.4, 1e-12);
  // Fractions are taken on the grown axis, 0 to 0.4, and not on the data's 0.03 to 0.37: 0.1 / 0.4
  // = 0.25.
  EXPECT_DOUBLE_EQ(data.fraction(0.1), 0.25);
}

HeatmapData twoByTwo() {
  HeatmapData data;
  data.xTitle = "migration rate";
  data.yTitle = "level of conformism (beta)";
  data.meaning = "mean Punisher share over the window";
  data.centreName = "mean over runs";
  data.xValues = {"0", "0.1"};
  data.yValues = {"1", "3"};
  // Each cell holds its number of runs and then their mean. The last one has no runs, so its 0 is
  // no measured value and must stay out of the scale.
  data.panels = {{"", {{2, 0.2}, {2, 0.6}, {1, 0.4}, {0, 0}}}};
  return data;
}

TEST_F(PlotsTest, HeatmapCellsTileTheGridFromTheBottomLeftAndTheScaleSpansTheOuterTicks) {
  const HeatmapData data = twoByTwo();
  const HeatmapLayout layout = heatmapLayout(data, {1004, 827}, measure);
  ASSERT_EQ(layout.scale.ticks.size(), 5u);
  // The means run from 0.2 to 0.6, which gives five ticks 0.1 apart. Had the empty cell's 0 been
  // counted, the scale would begin at 0.
  for (std::size_t i = 0; i < 5; ++i) EXPECT_NEAR(layout.scale.ticks[i], 0.2 + 0.1 * i, 1e-12);
  EXPECT_NEAR(layout.scale.fraction(0.4), 0.5, 1e-12);
  // The three indexes are the panel, the x value and the y value. Pixel y grows downwards, so the
  // first row's lower edge is the grid's y2.
  const Box first = heatmapCellBox(layout, data, 0, 0, 0);
  const Box last = heatmapCellBox(layout, data, 0, 1, 1);
  EXPECT_DOUBLE_EQ(first.x1, layout.grids[0].x1);
  EXPECT_DOUBLE_EQ(first.y2, layout.grids[0].y2);  // the first y value at the bottom
  EXPECT_DOUBLE_EQ(last.x2, layout.grids[0].x2);
  EXPECT_DOUBLE_EQ(last.y1, layout.grids[0].y1);
  // Neighbouring cell boxes meet exactly; the overlap that drawing adds is not part of the layout.
  EXPECT_DOUBLE_EQ(heatmapCellBox(layout, data, 0, 1, 0).x1, first.x2);
  EXPECT_LT(layout.grids[0].x2, layout.colourBar.x1);
  EXPECT_LE(layout.colourBar.x2, 1004);
}

TEST_F(PlotsTest, HeatmapDrawsColouredCellsACrossedMissingCellTheColourBarAndItsTexts) {
  const HeatmapData data = twoByTwo();
  RecordingCanvas canvas(1004, 827);
  drawHeatmap(canvas, data, measure);
  // Four cells, the missing one included, and the 64 strips that make up the colour bar.
  EXPECT_EQ(count(canvas, PlotOp::Polygon), 4 + 64);
  // The lowest cell takes the scale's first colour, the missing one is grey.
  EXPECT_EQ(canvas.marks()[0].color, viridis(0));
  // The cell without runs is the last of the four, so its cross comes directly after the cells,
  // and marks 0 to 3 are the cells in the order of the data.
  EXPECT_EQ(canvas.marks()[3].color, kMissingColour);
  EXPECT_EQ(canvas.marks()[4].op, PlotOp::Polyline);  // the cross
  for (const char* text :
       {"migration rate", "level of conformism (beta)", "0", "0.1", "1", "3", "0.2", "0.6",
        "cells: mean over runs (n = 1 to 2); crossed cells: no runs",
        "mean Punisher share over the window"}) {
    EXPECT_TRUE(hasText(canvas, text)) << text;
  }
  EXPECT_EQ(heatmapTitle(data),
            "mean Punisher share over the window against migration rate and level of conformism "
            "(beta)");
}

TEST_F(PlotsTest, HeatmapPanelsShareOneFixedScaleAndCellsMayShowTheirMeanAndCount) {
  HeatmapData data = twoByTwo();
  data.panels.push_back({"game=property", {{3, 0.05}, {3, 0.1}, {3, 0.05}, {3, 0.95}}});
  data.panels[0].title = "game=punishment";
  // A given range replaces the one found from the means, so the panels can be compared by colour
  // and the labels run from 0 to 1.
  data.range = ValueRange{0, 1};
  data.annotate = true;
  const HeatmapLayout layout = heatmapLayout(data, {2055, 827}, measure);
  ASSERT_EQ(layout.grids.size(), 2u);
  EXPECT_EQ(layout.scale.labels,
            (std::vector<std::string>{"0.00", "0.25", "0.50", "0.75", "1.00"}));
  EXPECT_DOUBLE_EQ(layout.grids[0].y1, layout.grids[1].y1);
  EXPECT_LT(layout.grids[0].x2, layout.grids[1].x1);

  RecordingCanvas canvas(2055, 827);
  drawHeatmap(canvas, data, measure);
  // 0.6 on the scale 0 to 1, not on the means' own 0.05 to 0.95.
  std::vector<Rgb> cells;
  // Cells are polygons too, and the first panel's come first, so index 1 is the cell with the mean
  // 0.6.
  for (const PlotMark& mark : canvas.marks()) {
    if (mark.op == PlotOp::Polygon) cells.push_back(mark.color);
  }
  EXPECT_EQ(cells[1], viridis(0.6));
  for (const char* text : {"game=punishment", "game=property", "0.60", "n=2", "0.95", "n=3",
                           "cells: mean over runs (n = 1 to 3); crossed cells: no runs"}) {
    EXPECT_TRUE(hasText(canvas, text)) << text;
  }
  // The light cell's annotation is black, the dark one's white.
  for (const PlotMark& mark : canvas.marks()) {
    // The ink is chosen by the cell's colour on the fixed scale: 0.95 is close to the yellow end
    // and 0.05 close to the purple one.
    if (mark.text == "0.95") {
      EXPECT_EQ(mark.color, kInk);
    }
    if (mark.text == "0.05") {
      EXPECT_EQ(mark.color, (Rgb{255, 255, 255}));
    }
  }
}

TEST_F(PlotsTest, HeatmapCellsStayInsideTheirGrid) {
  const HeatmapData data = twoByTwo();
  const HeatmapLayout layout = heatmapLayout(data, {1004, 827}, measure);
  RecordingCanvas canvas(1004, 827);
  drawHeatmap(canvas, data, measure);
  // Four cells and the missing one's cross, before the grid's outline.
  const Box& grid = layout.grids[0];
  // Marks 0 to 3 are the cells, 4 and 5 the two strokes of the cross.
  for (std::size_t i = 0; i < 6; ++i) EXPECT_TRUE(markWithin(canvas.marks()[i], grid)) << i;
  // The cells still reach half a pixel into their neighbours, but not beyond the grid.
  const Box first = heatmapCellBox(layout, data, 0, 0, 0);
  const std::vector<Point>& corners = canvas.marks()[0].points;
  ASSERT_EQ(corners.size(), 4u);
  // The extremes are searched for in x and in y separately, so the check does not depend on the
  // corner at which the polygon starts or on its direction.
  const auto [left, right] = std::minmax_element(corners.begin(), corners.end(),
                                                 [](Point a, Point b) { return a.x < b.x; });
  const auto [top, bottom] = std::minmax_element(corners.begin(), corners.end(),
                                                 [](Point a, Point b) { return a.y < b.y; });
  EXPECT_EQ(left->x, grid.x1);
  // The cell at the bottom left has neighbours to its right and above, and only there is it
  // widened by half a pixel. Its left and lower sides lie on the grid's edge and stay put.
  EXPECT_EQ(right->x, first.x2 + 0.5);
  EXPECT_EQ(top->y, first.y1 - 0.5);
  EXPECT_EQ(bottom->y, grid.y2);
}

TEST_F(PlotsTest, UnevenlySpacedValuesAreLabelledAsNotToScale) {
  HeatmapData data = twoByTwo();
  // Only the x title gets the addition. As hasText() compares whole strings, finding the plain y
  // title shows that it was left alone.
  data.xEven = false;
  RecordingCanvas canvas(1004, 827);
  drawHeatmap(canvas, data, measure);
  EXPECT_TRUE(hasText(canvas, "migration rate (not to scale)"));
  EXPECT_TRUE(hasText(canvas, "level of conformism (beta)"));
}

// Builds a panel with three samples per strategy: first the centre line, then one band as its
// lower and upper edge.
SeriesPanel panel(const std::string& title) {
  SeriesPanel p;
  p.title = title;
  p.replicates = 3;
  p.generations = {0, 10, 20};
  p.strategies[Grabber] = {{0.2, 0.2, 0.2}, {{{0.1, 0.1, 0.1}, {0.3, 0.3, 0.3}}}};
  // The Sharer's band has no height, as both edges equal the mean, yet it is still drawn as a
  // polygon and counts among the three that a test expects.
  p.strategies[Sharer] = {{0.3, 0.3, 0.3}, {{{0.3, 0.3, 0.3}, {0.3, 0.3, 0.3}}}};
  // The band leaves the range of a share at both ends on purpose, so that a test can see it cut to
  // 0 and 1.
  p.strategies[Punisher] = {{0.5, 0.5, 0.5}, {{{-0.5, -0.5, -0.5}, {1.5, 1.5, 1.5}}}};
  return p;
}

SeriesData seriesOf(std::vector<SeriesPanel> panels) {
  SeriesData data;
  data.panels = std::move(panels);
  return data;
}

TEST(SeriesPlot, DefaultSizesFollowTheNumberOfPanelsUpToAPage) {
  // Pixels are centimetres / 2.54 * 300, rounded: 8.5 cm gives 1003.9 and so 1004.
  EXPECT_EQ(seriesDefaultSize(1).width, 1004);    // 8.5 cm at 300 dpi
  EXPECT_EQ(seriesDefaultSize(4).width, 2055);    // 17.4 cm
  EXPECT_EQ(seriesDefaultSize(12).height, 1772);  // 3 rows of 5 cm
  // Five rows of 5 cm would need 25 cm, so the height is held at 22 cm.
  EXPECT_EQ(seriesDefaultSize(25).height, 2598);  // 5 rows on 22 cm
  const struct {
    int panels, columns;
  } cases[] = {{1, 1}, {2, 2}, {3, 3}, {4, 2}, {6, 3}, {9, 3}, {10, 4}, {16, 4}, {17, 5}, {25, 5}};
  // In these cases the columns are the square root of the panel count, rounded up, so 10 panels
  // take 4 and 17 take 5. Three panels are the exception and share one row, where the rule would
  // give 2.
  for (const auto& c : cases) EXPECT_EQ(panelColumns(c.panels), c.columns) << c.panels;
}

TEST_F(PlotsTest, SeriesPanelsShareTheGenerationAxisAndBandsStayWithinShares) {
  SeriesData data = seriesOf({panel("a"), panel("b"), panel("c"), panel("d")});
  // Only the fourth panel reaches generation 30, yet the axis of all four has to extend to it.
  data.panels[3].generations = {0, 10, 30};
  const SeriesLayout layout = seriesLayout(data, {2055, 1182}, measure);
  EXPECT_EQ(layout.generations.high, 30);
  EXPECT_EQ(layout.shares.labels,
            (std::vector<std::string>{"0.00", "0.25", "0.50", "0.75", "1.00"}));
  const Box& frame = layout.frames[3];
  // Four panels fill two columns, so the last one lies to the right of the third and below the
  // second.
  EXPECT_GT(frame.x1, layout.frames[2].x2);
  EXPECT_GT(frame.y1, layout.frames[1].y2);
  const Point origin = seriesPoint(layout, frame, 0, 0);
  const Point corner = seriesPoint(layout, frame, 30, 1);
  EXPECT_DOUBLE_EQ(origin.x, frame.x1);
  EXPECT_DOUBLE_EQ(origin.y, frame.y2);
  EXPECT_DOUBLE_EQ(corner.x, frame.x2);
  EXPECT_DOUBLE_EQ(corner.y, frame.y1);

  const SeriesData one = seriesOf({panel("only")});
  RecordingCanvas canvas(2055, 1182);
  drawSeries(canvas, one, measure);
  // One band per strategy; without a record window there is no shade to add a fourth polygon.
  EXPECT_EQ(count(canvas, PlotOp::Polygon), 3);
  const SeriesLayout layoutOfOne = seriesLayout(one, {2055, 1182}, measure);
  // The Punisher band, -0.5 to 1.5, is drawn from share 0 to share 1.
  const PlotMark& band = canvas.marks()[2];
  // The outline follows the upper edge through the three generations and comes back along the
  // lower one, so points 0 and 5 are the top and the bottom at the first generation.
  ASSERT_EQ(band.points.size(), 6u);
  EXPECT_DOUBLE_EQ(band.points[0].y, layoutOfOne.frames[0].y1);
  EXPECT_DOUBLE_EQ(band.points[5].y, layoutOfOne.frames[0].y2);
  EXPECT_EQ(band.color, kPunisherColour);
  EXPECT_EQ(canvas.marks()[3].color, kGrabberColour);  // the mean lines follow the bands
  EXPECT_TRUE(hasText(canvas, "only (n = 3)"));
}

TEST_F(PlotsTest, SeriesShadesTheRecordWindowAndRunsToTheLastGeneration) {
  SeriesData data = seriesOf({panel("only")});
  // The run's length takes the axis to 40, although the last sample is at 20.
  data.generations = 40;
  // The end is exclusive: 10 and 40 are named in the caption as "generations 10 to 39", while the
  // shade reaches 40 on the axis.
  data.window = GenerationRange{10, 40};
  const SeriesLayout layout = seriesLayout(data, {1004, 591}, measure);
  EXPECT_EQ(layout.generations.high, 40);
  RecordingCanvas canvas(1004, 591);
  drawSeries(canvas, data, measure);
  // The shade is drawn first, so the bands and lines come to lie on top of it.
  const PlotMark& shade = canvas.marks()[0];
  EXPECT_EQ(shade.color, kWindowShade);
  const Box& frame = layout.frames[0];
  EXPECT_DOUBLE_EQ(shade.points[0].x, seriesPoint(layout, frame, 10, 0).x);
  EXPECT_DOUBLE_EQ(shade.points[1].x, frame.x2);
  EXPECT_TRUE(hasText(canvas, "record window"));
  const std::vector<std::string> all = texts(canvas);
  EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const std::string& t) {
    return t.find("generations 10 to 39") != std::string::npos;
  }));
}

TEST_F(PlotsTest, SeriesDrawsEveryRunAsAThinLineOrTheQuantileBands) {
  SeriesPanel withRuns = panel("runs");
  withRuns.strategies = {};
  // Two runs, each with its own generations and then one list per strategy, in the order Grabber,
  // Sharer, Punisher. The shares of a run add up to 1 at each sample.
  withRuns.runs = {{{0, 10}, {{{0.1, 0.2}, {0.3, 0.3}, {0.6, 0.5}}}},
                   {{0, 10}, {{{0.5, 0.4}, {0.3, 0.3}, {0.2, 0.3}}}}};
  SeriesData runs = seriesOf({withRuns});
  runs.show = SeriesShow::Runs;
  RecordingCanvas canvas(1004, 591);
  drawSeries(canvas, runs, measure);
  std::vector<Rgb> thin;
  for (const PlotMark& mark : canvas.marks()) {
    // The width of 1 tells the single runs' lines from other polylines.
    if (mark.op == PlotOp::Polyline && mark.width == 1) {
      thin.push_back(mark.color);
    }
  }
  // Two runs with three strategies each. The first line is the Grabber's and the last the
  // Punisher's whether the lines are grouped by run or by strategy.
  ASSERT_EQ(thin.size(), 6u);
  EXPECT_EQ(thin[0], lighter(kGrabberColour, 0.35));
  EXPECT_EQ(thin[5], lighter(kPunisherColour, 0.35));
  EXPECT_EQ(count(canvas, PlotOp::Polygon), 0);

  SeriesPanel quantiles = panel("quantiles");
  // Quantiles take two bands per strategy, so the only one is doubled. A vector's push_back may be
  // given one of its own elements, even if it has to reallocate.
  for (StrategySeries& s : quantiles.strategies) s.bands.push_back(s.bands.front());
  SeriesData data = seriesOf({quantiles});
  data.show = SeriesShow::Quantiles;
  RecordingCanvas bands(1004, 591);
  drawSeries(bands, data, measure);
  std::vector<double> opacities;
  for (const PlotMark& mark : bands.marks()) {
    if (mark.op == PlotOp::Polygon) opacities.push_back(mark.opacity);
  }
  // A strategy's two bands follow each other, the first fainter than the second, before the next
  // strategy begins.
  EXPECT_EQ(opacities, (std::vector<double>{0.18, 0.3, 0.18, 0.3, 0.18, 0.3}));
  const std::vector<std::string> all = texts(bands);
  EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const std::string& t) {
    return t.find("median") != std::string::npos;
  }));
}

TEST_F(PlotsTest, SimplexCornersFormAnEquilateralTriangleAndRunsSitAtTheirMix) {
  // The fields are filled by position. The first flag chooses the title: false gives the final
  // shares, true the window means, as in the next test. Each mix lists Grabber, Sharer, Punisher.
  SimplexData data{{{0.5, 0.5, 0}, {0, 0, 1}}, false, "game=property", "", {}, false, {}};
  const SimplexLayout t = simplexLayout(data, {1004, 954}, measure);
  const auto distance = [](Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); };
  // Two comparisons against the same side are enough to show that all three sides are equal.
  EXPECT_NEAR(distance(t.sharer, t.grabber), distance(t.grabber, t.punisher), 1e-9);
  EXPECT_NEAR(distance(t.sharer, t.punisher), distance(t.grabber, t.punisher), 1e-9);
  EXPECT_LT(t.sharer.x, t.grabber.x);
  EXPECT_LT(t.punisher.y, t.sharer.y);

  const Point pureSharer = simplexPosition(t, {0, 1, 0});
  EXPECT_DOUBLE_EQ(pureSharer.x, t.sharer.x);
  EXPECT_DOUBLE_EQ(pureSharer.y, t.sharer.y);
  // A mix need not add up to 1: the weights are divided by their sum, so three ones land on the
  // centre just as three thirds would.
  const Point even = simplexPosition(t, {1, 1, 1});
  EXPECT_NEAR(even.x, (t.sharer.x + t.grabber.x + t.punisher.x) / 3, 1e-9);
  EXPECT_NEAR(even.y, (t.sharer.y + t.grabber.y + t.punisher.y) / 3, 1e-9);

  RecordingCanvas canvas(1004, 954);
  drawSimplexPlot(canvas, data, measure);
  std::vector<Point> dots;
  for (const PlotMark& mark : canvas.marks()) {
    if (mark.op == PlotOp::Circle) dots.push_back(mark.points[0]);
  }
  ASSERT_EQ(dots.size(), 2u);
  EXPECT_NEAR(dots[0].x, simplexPosition(t, {0.5, 0.5, 0}).x, 1e-9);
  EXPECT_NEAR(dots[1].y, t.punisher.y, 1e-9);
  for (const char* text : {"Sharer", "Grabber", "Punisher", "Final strategy shares of each run",
                           "2 runs; game=property; light lines: shares in steps of 0.2"}) {
    EXPECT_TRUE(hasText(canvas, text)) << text;
  }
}

TEST_F(PlotsTest, SimplexColoursEachRunByItsValueWithALegend) {
  // The last list holds each run's index into the two names, so the first and third runs are
  // "property" and the second is "punishment".
  SimplexData data{{{0.5, 0.5, 0}, {0, 0, 1}, {0.2, 0.2, 0.6}},
                   true,
                   "",
                   "game",
                   {"punishment", "property"},
                   false,
                   {1, 0, 1}};
  RecordingCanvas canvas(1004, 954);
  drawSimplexPlot(canvas, data, measure);
  std::vector<Rgb> dots;
  for (const PlotMark& mark : canvas.marks()) {
    if (mark.op == PlotOp::Circle) dots.push_back(mark.color);
  }
  // Two legend dots after the three runs.
  ASSERT_EQ(dots.size(), 5u);
  // Run dots take the colour of their index, here 1. The legend lists the names in their own
  // order, so dot 3 has the colour of index 0.
  EXPECT_EQ(dots[0], categoryColour(1, 2, false));
  EXPECT_EQ(dots[1], categoryColour(0, 2, false));
  EXPECT_EQ(dots[3], categoryColour(0, 2, false));
  for (const char* text :
       {"game:", "punishment", "property", "Window-mean strategy shares of each run"}) {
    EXPECT_TRUE(hasText(canvas, text)) << text;
  }
}

LineData lineData() {
  LineData data;
  data.xTitle = "migration rate";
  data.quantity = "mean Punisher share over the window";
  data.yTitle = "mean Punisher share over the window";
  data.centreName = "mean over runs";
  data.intervalName = "95 % confidence intervals of the mean (Student's t)";
  data.colourName = "conformism";
  data.colourValues = {"1", "5"};
  data.colourOrdered = true;
  data.range = ValueRange{0, 1};
  LinePanel panel{"game=punishment", {}};
  // A group is a colour index and its values, each with x, number of runs, mean, lower and upper
  // end, and the single runs' values. At 0.3 both ends equal the mean, so there is no interval to
  // draw.
  panel.groups.push_back(
      {0, {{0, 4, 0.5, 0.4, 0.6, {}}, {0.1, 4, 0.3, 0.2, 0.4, {}}, {0.3, 4, 0.1, 0.1, 0.1, {}}}});
  panel.groups.push_back({1, {{0, 3, 0.2, 0.1, 0.3, {}}, {0.1, 3, 0.2, 0.15, 0.25, {}}}});
  data.panels = {panel, panel};
  data.panels[1].title = "game=property";
  return data;
}

TEST_F(PlotsTest, LineValuesSitAtTheirTrueXWithColoursDodgedApart) {
  const LineData data = lineData();
  const LineLayout layout = lineLayout(data, {2055, 709}, measure);
  ASSERT_EQ(layout.frames.size(), 2u);
  // The axis reaches past the outermost values, 0 and 0.3, which leaves room for points shifted
  // sideways by colour.
  EXPECT_LT(layout.x.low, 0);
  EXPECT_GT(layout.x.high, 0.3);
  EXPECT_GT(layout.dodge, 0);
  const Box& frame = layout.frames[0];
  const Point a = linePoint(layout, data, frame, 0, 0.1, 0.3);
  const Point b = linePoint(layout, data, frame, 1, 0.1, 0.3);
  const Point zero = linePoint(layout, data, frame, 0, 0, 0);
  const Point far = linePoint(layout, data, frame, 0, 0.3, 1);
  // Both points have the same x and y values, so the shift between neighbouring colours is all
  // that separates them.
  EXPECT_DOUBLE_EQ(b.x - a.x, layout.dodge);
  // The fixed range 0 to 1 reaches 4 % of its span beyond either end.
  EXPECT_NEAR(layout.y.low, -0.04, 1e-12);
  EXPECT_NEAR(layout.y.high, 1.04, 1e-12);
  // The axis spans 1.08 in all, so a value of 0 lies 0.04 / 1.08, about 3.7 %, of the frame's
  // height above its lower edge.
  EXPECT_NEAR(zero.y, frame.y2 - (frame.y2 - frame.y1) * 0.04 / 1.08, 1e-9);
  EXPECT_NEAR(far.y, frame.y1 + (frame.y2 - frame.y1) * 0.04 / 1.08, 1e-9);
  // 0.1 lies a third of the way from 0 to 0.3: spaced by value, not as categories.
  EXPECT_NEAR((a.x - zero.x) / (far.x - zero.x), 1.0 / 3, 1e-9);
}

TEST_F(PlotsTest, LineDrawsBarsOrABandMeansAndFaintRuns) {
  LineData data = lineData();
  data.runs = true;
  // Only this one value keeps its runs, so exactly four faint dots are expected over both panels.
  data.panels[0].groups[0].values[0].values = {0.45, 0.5, 0.55, 0.5};
  RecordingCanvas canvas(2055, 709);
  drawLinePlot(canvas, data, measure);
  int faint = 0;
  int marks = 0;
  for (const PlotMark& mark : canvas.marks()) {
    if (mark.op != PlotOp::Circle) continue;
    faint += mark.opacity < 1;
    marks += mark.opacity == 1 && mark.radius == 1.6 * kPixelsPerPoint;
  }
  EXPECT_EQ(faint, 4);
  // Three values in the first group and two in the second, in each of two panels.
  EXPECT_EQ(marks, 2 * 5);
  // A bar and two caps per value with an interval: 4 such values per panel.
  int bars = 0;
  for (const PlotMark& mark : canvas.marks()) {
    // Counts strokes of two points in the first colour only. That group's mean line has three
    // points and is skipped, whereas the second group's has two and would be mistaken for a bar.
    bars += mark.op == PlotOp::Polyline && mark.points.size() == 2 &&
            mark.color == categoryColour(0, 2, true);
  }
  // Two panels, two values with an interval in this colour, and three strokes for each make 12.
  EXPECT_EQ(bars, 2 * 2 * 3 + 1);  // and the legend's line
  for (const char* text :
       {"conformism:", "1", "5", "game=punishment", "game=property", "migration rate", "1.00"}) {
    EXPECT_TRUE(hasText(canvas, text)) << text;
  }
  EXPECT_TRUE(hasText(canvas, "mean Punisher share over the window against migration rate"));

  data.intervals = IntervalShow::Band;
  data.runs = false;
  RecordingCanvas band(2055, 709);
  drawLinePlot(band, data, measure);
  // One band for each of the two groups in each of the two panels.
  EXPECT_EQ(count(band, PlotOp::Polygon), 2 * 2);
  EXPECT_EQ(lineCaption(data),
            "points: mean over runs (n = 3 to 4); bands: 95 % confidence intervals of the mean "
            "(Student's t)");
}

// One panel of lineData(), each point's runs kept: 0.05 to 0.6 between them.
LineData onePanel() {
  LineData data = lineData();
  data.panels.resize(1);
  data.panels[0].title.clear();
  data.panels[0].groups[0].values[0].values = {0.45, 0.5, 0.55, 0.6};
  data.panels[0].groups[1].values[0].values = {0.05, 0.2, 0.35};
  return data;
}

// The panel's own marks: all drawn before its axes, the first marks in black.
std::vector<PlotMark> panelMarks(const RecordingCanvas& canvas) {
  std::vector<PlotMark> marks;
  for (const PlotMark& mark : canvas.marks()) {
    // Stops at the first black mark instead of skipping it, so coloured marks drawn later are not
    // taken for the panel's own.
    if (mark.color == kInk) break;
    marks.push_back(mark);
  }
  return marks;
}

TEST_F(PlotsTest, LineMarksBeyondTheRangeAreCutAtThePanelsEdgeAndTheCaptionSaysSo) {
  const std::string bars = "; bars: 95 % confidence intervals of the mean (Student's t)";
  const std::string bands = "; bands: 95 % confidence intervals of the mean (Student's t)";
  const std::string cut = "; values beyond the range are cut at the panel's edge";
  // The ranges cut the same data in different ways. With 0.2 to 0.3, the first group's interval at
  // x = 0, 0.4 to 0.6, lies wholly above the range, while the one at 0.1, 0.2 to 0.4, crosses its
  // upper end.
  const struct {
    ValueRange range;
    IntervalShow intervals;
    bool runs;
    std::string caption;
  } cases[] = {
      {{0, 0.05}, IntervalShow::Bars, false, "points: mean over runs (n = 3 to 4)" + bars + cut},
      {{0.2, 0.3},
       IntervalShow::Band,
       true,
       "points: mean over runs (n = 3 to 4)" + bands + "; faint dots: single runs" + cut},
      // All inside: nothing is cut, and nothing said.
      {{0, 1},
       IntervalShow::Band,
       true,
       "points: mean over runs (n = 3 to 4)" + bands + "; faint dots: single runs"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    LineData data = onePanel();
    data.range = c.range;
    data.intervals = c.intervals;
    data.runs = c.runs;
    EXPECT_EQ(lineCaption(data), c.caption);
    RecordingCanvas canvas(1004, 709);
    drawLinePlot(canvas, data, measure);
    const Box frame = lineLayout(data, {1004, 709}, measure).frames[0];
    const std::vector<PlotMark> marks = panelMarks(canvas);
    // Without a minimum, the loop below would also pass for a panel that drew nothing.
    ASSERT_GE(marks.size(), 5u);
    for (const PlotMark& mark : marks) {
      // The message is built only on failure, and markWithin() fails only for a mark that has a
      // point, so front() has one to read.
      EXPECT_TRUE(markWithin(mark, frame)) << static_cast<int>(mark.op) << " at "
                                           << mark.points.front().x << "," << mark.points.front().y;
    }
  }
}

TEST_F(PlotsTest, ALineBreaksWhereAPointIsLeftOutAndTheCaptionCountsThem) {
  LineData data = onePanel();
  // These references point into the panel's groups, so the group list must not grow or shrink
  // while they are in use.
  LineGroup& broken = data.panels[0].groups[0];  // at 0, 0.1 and 0.3
  broken.withoutRuns = {0.2};
  LineGroup& whole = data.panels[0].groups[1];  // at 0 and 0.1: left out after its end
  whole.withoutValue = {0.3};
  const LineLayout layout = lineLayout(data, {1004, 709}, measure);
  const Box& frame = layout.frames[0];
  const auto at = [&](std::size_t group, double x, double y) {
    return linePoint(layout, data, frame, group, x, y);
  };
  RecordingCanvas canvas(1004, 709);
  drawLinePlot(canvas, data, measure);
  std::vector<std::vector<Point>> lines;
  for (const PlotMark& mark : panelMarks(canvas)) {
    // The mean lines are told from the bars and caps by their width.
    if (mark.op == PlotOp::Polyline && mark.width == kMeanLineWidth) lines.push_back(mark.points);
  }
  // The gap at 0.2 splits the first group's line, and what remains at 0.3 is a line of a single
  // point. The second group's gap lies after its last value, so nothing is split there.
  const std::vector<std::vector<Point>> expected{
      {at(0, 0, 0.5), at(0, 0.1, 0.3)}, {at(0, 0.3, 0.1)}, {at(1, 0, 0.2), at(1, 0.1, 0.2)}};
  ASSERT_EQ(lines.size(), expected.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    ASSERT_EQ(lines[i].size(), expected[i].size()) << i;
    for (std::size_t k = 0; k < lines[i].size(); ++k) {
      // Exact equality is fair here: the values lie inside the range, so the drawn points should
      // be the very results of linePoint().
      EXPECT_EQ(lines[i][k].x, expected[i][k].x) << i << ' ' << k;
      EXPECT_EQ(lines[i][k].y, expected[i][k].y) << i << ' ' << k;
    }
  }
  EXPECT_EQ(lineCaption(data),
            "points: mean over runs (n = 3 to 4); bars: 95 % confidence intervals of the mean "
            "(Student's t); 1 point without runs is left out; 1 point without a run with a value "
            "is left out");

  // A band breaks with its line.
  data.intervals = IntervalShow::Band;
  RecordingCanvas band(1004, 709);
  drawLinePlot(band, data, measure);
  // Two pieces for the first group, the single point at 0.3 among them, and one for the second.
  EXPECT_EQ(count(band, PlotOp::Polygon), 3);

  // Moving the second gap to the other list puts both under one reason. The caption adds them up
  // across the groups and changes to the plural.
  whole.withoutValue.clear();
  whole.withoutRuns = {0.3};
  EXPECT_EQ(lineCaption(data),
            "points: mean over runs (n = 3 to 4); bands: 95 % confidence intervals of the mean "
            "(Student's t); 2 points without runs are left out");
}

}  // namespace
}  // namespace quillmere
