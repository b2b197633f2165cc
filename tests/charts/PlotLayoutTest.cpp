// Every plot kind at the sizes a paper asks for: accepted sizes put every text inside the
// picture with no two texts overlapping, as measured in the font that draws them; sizes
// the layout cannot hold are refused, and the smallest size found is the smallest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "charts/canvas/RecordingCanvas.h"
#include "charts/canvas/TextMeasure.h"
#include "charts/plots/HeatmapPlot.h"
#include "charts/plots/LinePlot.h"
#include "charts/plots/PlotFigure.h"
#include "charts/plots/SensitivityPlot.h"
#include "charts/plots/SeriesPlot.h"
#include "charts/plots/SimplexPlot.h"

namespace quillmere {
namespace {

// Builds figures of each plot kind from made-up data, draws them on a RecordingCanvas and measures
// the recorded texts against the picture's edges and each other. layoutProblem tells whether a
// size is refused, and smallestFit looks for a size that is accepted; the tests hold both against
// what is really drawn. kKinds supplies figures with fixed data, kFigures the same sort of figures
// with names and value counts to choose. The fixture's one TextMeasure goes into building, size
// checks and overlap checks alike, so all of them judge by the same font.
const std::vector<std::string> kMigrations{"0", "0.05", "0.1", "0.15", "0.2", "0.25", "0.3"};

// Both games, conformism 1, 3, 5 against seven migration rates, annotated.
HeatmapData heatmap() {
  HeatmapData data;
  data.xTitle = "migration rate";
  data.yTitle = "level of conformism (beta)";
  data.meaning = "mean Punisher share over the window";
  data.centreName = "mean over runs";
  data.xValues = kMigrations;
  data.yValues = {"1", "3", "5"};
  data.range = ValueRange{0, 1};
  data.annotate = true;
  for (const char* game : {"game=punishment", "game=property"}) {
    HeatmapPanel& panel = data.panels.emplace_back(HeatmapPanel{game, {}});
    // Three rows of seven columns make 21 cells, matching yValues and xValues. The shares run from
    // 0 to 0.8, inside the range set above.
    for (int i = 0; i < 21; ++i) panel.cells.push_back({20, 0.04 * i});
  }
  return data;
}

LineData line() {
  LineData data;
  data.xTitle = "migration rate";
  data.quantity = "proportion of runs with share of the window's generations Punishers led > 0.5";
  data.yTitle = "proportion of runs";
  data.centreName = "proportion of runs";
  data.intervalName = "95 % Wilson score intervals";
  data.colourName = "level of conformism (beta)";
  data.colourValues = {"1", "3", "5"};
  data.colourOrdered = true;
  data.range = ValueRange{0, 1};
  data.runs = true;
  data.selection = "competition=1";
  for (const char* game : {"game=punishment", "game=property"}) {
    LinePanel& panel = data.panels.emplace_back(LinePanel{game, {}});
    for (std::size_t c = 0; c < 3; ++c) {
      // The group carries its colour as an index into colourValues, so it has to stay below the
      // three names given there.
      LineGroup& group = panel.groups.emplace_back(LineGroup{c, {}});
      for (std::size_t i = 0; i < kMigrations.size(); ++i) {
        const double x = std::stod(kMigrations[i]);
        // The three figures after the run count fall with x but stay within the 0 to 1 range: at x
        // = 0.3 they are 0.2, 0 and 0.4.
        group.values.push_back({x, 20, 0.5 - x, 0.3 - x, 0.7 - x, {0.1, 0.9, 0.5}});
      }
    }
  }
  return data;
}

SeriesData series() {
  SeriesData data;
  data.show = SeriesShow::Quantiles;
  data.generations = 2000;
  data.window = GenerationRange{1000, 2000};
  data.selection = "game=punishment conformism=5";
  for (const std::string& migration : kMigrations) {
    SeriesPanel& panel = data.panels.emplace_back();
    panel.title = "migration=" + migration + ", competition=1";
    panel.replicates = 20;
    // Three generations, so every curve below holds three values. The last is 1999 because
    // counting starts at 0 and there are 2000.
    panel.generations = {0, 1000, 1999};
    for (StrategySeries& s : panel.strategies) {
      s.centre = {0.3, 0.3, 0.3};
      // Two bands around the centre 0.3: an outer one from 0.1 to 0.5 and an inner one from 0.2 to
      // 0.4, each given as its lower and its upper curve.
      s.bands = {{{0.1, 0.1, 0.1}, {0.5, 0.5, 0.5}}, {{0.2, 0.2, 0.2}, {0.4, 0.4, 0.4}}};
    }
  }
  return data;
}

SimplexData simplex() {
  // The three shares of each position sum to 1. The last list has one entry per position, an index
  // into the three colour values.
  return {{{0.5, 0.5, 0}, {0, 0, 1}, {0.2, 0.2, 0.6}},
          false,
          "game=punishment migration=0,0.05,0.1",
          "conformism",
          {"1", "3", "5"},
          true,
          {0, 1, 2}};
}

// Morris's effects: two dots on one spot, inert parameters at the origin, a noise floor.
SensitivityData morris() {
  // Given for both interval ends of second_order_cost, which therefore has a dot but no interval.
  const double none = std::nan("");
  SensitivityData data{
      "mean Punisher share over the window", "12 trajectories, per unit of range", {}, {}};
  data.marks = {{"migration", 0.2, 0.3, 0.1, 0.3},
                {"second_order_cost", 0.2, 0.3, none, none},
                {"conformism", 0.05, 0.02, 0.01, 0.09},
                {"ambiguity", 0, 0, 0, 0},
                {"cows", 0, 0, 0, 0}};
  data.noiseFloor = 0.01;
  return data;
}

struct Kind {
  const char* name;
  // Called inside a test, not when the table is made, because it needs the fixture's TextMeasure;
  // the data are built afresh at each call.
  std::function<PlotFigure(const TextMeasure&)> figure;
};

const Kind kKinds[] = {
    {"heatmap", [](const TextMeasure& m) { return heatmapFigure(heatmap(), m); }},
    {"line", [](const TextMeasure& m) { return lineFigure(line(), m); }},
    {"series", [](const TextMeasure& m) { return seriesFigure(series(), m); }},
    {"simplex", [](const TextMeasure& m) { return simplexFigure(simplex(), m); }},
    {"morris", [](const TextMeasure& m) { return sensitivityFigure(morris(), m); }},
};

// The overlap of two text boxes, measured here from the recorded text calls.
bool overlap(const Box& a, const Box& b) {
  // Boxes that touch, or reach into each other by no more than 0.01 pixel on one axis, count as
  // apart: a box ending at 50 and one starting at 49.995 do not overlap.
  return a.x1 < b.x2 - 0.01 && b.x1 < a.x2 - 0.01 && a.y1 < b.y2 - 0.01 && b.y1 < a.y2 - 0.01;
}

// Measures each text at its recorded point and in its recorded style, then compares it with the
// texts before it, so each pair is looked at once.
void expectTextsApartAndInside(const PlotFigure& figure, PlotSize size,
                               const TextMeasure& measure) {
  SCOPED_TRACE(::testing::Message() << "at " << size.width << " x " << size.height);
  RecordingCanvas canvas(size.width, size.height);
  figure.draw(canvas);
  std::vector<std::pair<std::string, Box>> boxes;
  for (const PlotMark& mark : canvas.marks()) {
    if (mark.op != PlotOp::Text) continue;
    EXPECT_FALSE(mark.text.empty());
    boxes.emplace_back(mark.text, measure.box(mark.points[0], mark.text, mark.style));
  }
  // Without this a figure that drew no text would pass, as the loops below would have nothing to
  // check.
  ASSERT_GT(boxes.size(), 5u);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const auto& [text, box] = boxes[i];
    // A hundredth of a pixel is rounding, as the layout's own check allows.
    EXPECT_TRUE(box.x1 >= -0.01 && box.y1 >= -0.01 && box.x2 <= size.width + 0.01 &&
                box.y2 <= size.height + 0.01)
        << "'" << text << "' leaves the picture";
    for (std::size_t k = 0; k < i; ++k) {
      EXPECT_FALSE(overlap(box, boxes[k].second))
          << "'" << text << "' overlaps '" << boxes[k].first << "'";
    }
  }
}

class PlotLayoutTest : public ::testing::Test {
 protected:
  const TextMeasure measure;
};

TEST_F(PlotLayoutTest, AcceptedSizesKeepEveryTextInsideAndApartAndTooSmallOnesAreRefused) {
  constexpr int kDefault = 0;  // the figure's own size either way
  const struct {
    // Has to match a name in kKinds exactly, since the lookup below passes over every other entry.
    const char* kind;
    PlotSize size;
    bool accepted;
  } cases[] = {
      {"heatmap", {kDefault, kDefault}, true},
      {"heatmap", {1004, kDefault}, false},  // two annotated panels in one column
      {"heatmap", {500, 300}, false},
      {"line", {kDefault, kDefault}, true},
      {"line", {1004, kDefault}, true},
      {"line", {500, 300}, false},
      {"series", {kDefault, kDefault}, true},
      {"series", {1004, kDefault}, true},  // three columns, titles shortened
      {"series", {500, 300}, false},
      {"simplex", {kDefault, kDefault}, true},
      {"simplex", {1004, kDefault}, true},
      {"simplex", {500, 300}, false},
      {"morris", {kDefault, kDefault}, true},
      {"morris", {kDefault, 700}, true},
      {"morris", {2055, kDefault}, true},
      {"morris", {500, 300}, false},
  };
  for (const auto& c : cases) {
    for (const Kind& kind : kKinds) {
      if (std::string(kind.name) != c.kind) continue;
      const PlotFigure figure = kind.figure(measure);
      // Each axis is filled in on its own, so {1004, 0} asks for that width at the figure's
      // default height.
      const PlotSize size{c.size.width == kDefault ? figure.defaultSize.width : c.size.width,
                          c.size.height == kDefault ? figure.defaultSize.height : c.size.height};
      SCOPED_TRACE(::testing::Message() << c.kind << " " << size.width << "x" << size.height);
      const std::optional<std::string> problem = layoutProblem(figure, size, measure);
      // An empty problem means the size was accepted; otherwise it holds the reason, printed here
      // if the case expected the size to fit.
      EXPECT_EQ(!problem, c.accepted) << problem.value_or("");
      // Only accepted sizes are drawn, for a refused one promises nothing about its texts.
      if (!problem) expectTextsApartAndInside(figure, size, measure);
    }
  }
}

TEST_F(PlotLayoutTest, TheSmallestSizeFoundHoldsTheLayoutAndOnePixelLessDoesNot) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    const PlotFigure figure = kind.figure(measure);
    // The search starts well below what any of these figures needs, so the result comes from the
    // layout and not from the starting size.
    const std::optional<PlotSize> smallest = smallestFit(figure, {100, 100}, measure);
    ASSERT_TRUE(smallest);
    EXPECT_LT(smallest->width, figure.defaultSize.width * 1.2);
    EXPECT_FALSE(layoutProblem(figure, *smallest, measure));
    expectTextsApartAndInside(figure, *smallest, measure);
    // At this width the height cannot shrink by even one pixel.
    EXPECT_TRUE(layoutProblem(figure, {smallest->width, smallest->height - 1}, measure));
    // One pixel narrower fails even at the greatest height allowed, so the width is the least
    // possible whatever the height. The search therefore settles the width first and then the
    // height for it.
    EXPECT_TRUE(layoutProblem(figure, {smallest->width - 1, kMaxPlotPixels}, measure));
    // The default size is never smaller than the layout needs.
    EXPECT_GE(figure.defaultSize.width, smallest->width);
  }
}

// What a figure names, in words as the tables give them: short ones, and the longest.
struct Names {
  const char* label;
  const char* x;
  const char* y;
  const char* metric;
  const char* colour;
  const char* column;  // a swept parameter as a panel's title names it
};

const Names kShortNames{"short names",      "migration rate",
                        "mutation rate",    "mean Punisher share over the window",
                        "number of groups", "cows"};
// The fields follow the order of Names; the metric is a single text, since adjacent literals are
// joined.
const Names kLongNames{"long names",
                       "probability that ownership is ambiguous",
                       "share of the spoils the winner loses",
                       "generation where the shares' warm-up ends (MSER-5), the latest of the "
                       "three; none without a steady state",
                       "spoils per member of a group contest",
                       "second_order_cost"};

// "0.01", "0.02", ...: as many values as asked.
std::vector<std::string> valueTexts(int count) {
  std::vector<std::string> texts;
  for (int i = 1; i <= count; ++i) {
    char text[16];
    // Steps of 0.01 printed with two decimals stay distinct, so no two values share a text: 30
    // values end at "0.30".
    std::snprintf(text, sizeof text, "%.2f", 0.01 * i);
    texts.emplace_back(text);
  }
  return texts;
}

HeatmapData heatmapOf(const Names& names, int values) {
  HeatmapData data;
  data.xTitle = names.x;
  data.yTitle = names.y;
  data.meaning = names.metric;
  data.centreName = "median of the runs that reached it";
  data.xValues = valueTexts(values);
  data.yValues = valueTexts(values);
  HeatmapPanel& panel = data.panels.emplace_back();
  // One cell for each pair of x and y. With 30 values that is 900 cells with values up to 89900,
  // far wider numbers than the shares in heatmap().
  for (int i = 0; i < values * values; ++i) panel.cells.push_back({20, 100.0 * i, 0});
  return data;
}

LineData lineOf(const Names& names, int values) {
  LineData data;
  data.xTitle = names.x;
  data.quantity = names.metric;
  // The full metric serves as the axis title here, where line() gives a short title beside its
  // long quantity.
  data.yTitle = names.metric;
  data.centreName = "mean over runs";
  data.intervalName =
      "95 % confidence intervals of the mean (Student's t, cut at the metric's "
      "bounds)";
  data.colourName = names.colour;
  // No more colours than the plots allow, however many values are asked; the cast gives std::min
  // two arguments of one type. The loop below makes one group for each colour left.
  data.colourValues = valueTexts(std::min(values, static_cast<int>(kMaxColours)));
  data.colourOrdered = true;
  data.selection = std::string(names.column) + "=0.5";
  for (const char* game : {"game=punishment", "game=property"}) {
    LinePanel& panel = data.panels.emplace_back(LinePanel{game, {}});
    for (std::size_t c = 0; c < data.colourValues.size(); ++c) {
      LineGroup& group = panel.groups.emplace_back(LineGroup{c, {}});
      for (int i = 1; i <= values; ++i) {
        // The centre lies between ends ten percent below and above it, and reaches 3000 at 30
        // values. The empty braces leave out the single runs that line() has.
        group.values.push_back({0.01 * i, 20, 100.0 * i, 90.0 * i, 110.0 * i, {}});
      }
    }
  }
  return data;
}

SeriesData seriesOf(const Names& names, int values) {
  SeriesData data = series();
  // Starts from the seven panels of series(): two values cut the list to two, and 30 lengthen it
  // with copies of the first panel up to kMaxPanels.
  data.panels.resize(static_cast<std::size_t>(std::min(values, kMaxPanels)), data.panels.front());
  const std::vector<std::string> texts = valueTexts(values);
  for (std::size_t i = 0; i < data.panels.size(); ++i) {
    // There are at least as many texts as panels, because the panel count was the smaller of the
    // two, so the index stays in range.
    data.panels[i].title = std::string(names.column) + '=' + texts[i] + ", migration=0.1";
  }
  return data;
}

SimplexData simplexOf(const Names& names, int values) {
  SimplexData data = simplex();
  data.colourName = names.colour;
  data.colourValues = valueTexts(std::min(values, static_cast<int>(kMaxColours)));
  // Positions and colours are emptied together and refilled in step, as each position needs its
  // own colour index.
  data.positions.clear();
  data.colours.clear();
  for (int i = 0; i < values; ++i) {
    // Runs through 0, 0.1 up to 0.9 and starts again, so 30 values put three dots on each of ten
    // places. With 1 - g and 0 the shares still sum to 1.
    const double g = (i % 10) / 10.0;
    data.positions.push_back({g, 1 - g, 0});
    // Goes round the colours, so the index stays below their number even when there are more
    // positions than colours.
    data.colours.push_back(static_cast<std::size_t>(i) % data.colourValues.size());
  }
  return data;
}

SensitivityData sensitivityOf(const Names& names, int values) {
  SensitivityData data{
      names.metric, "N = 64; bars: estimates, whiskers: 95 % bootstrap intervals", {}, {}};
  const std::vector<std::string> texts = valueTexts(values);
  for (int i = 0; i < std::min(values, 17); ++i) {
    // Names alternate, beginning with "cows", so two values already bring in the name under test.
    // Each estimate lies inside its interval: 0.1 in 0.05 to 0.15, and 0.2 in 0.1 to 0.3.
    data.bars.push_back({i % 2 ? names.column : "cows", 0.1, 0.05, 0.15, 0.2, 0.1, 0.3, false});
  }
  return data;
}

SensitivityData morrisOf(const Names& names, int values) {
  SensitivityData data{names.metric, "12 trajectories, per unit of range", {}, {}};
  for (int i = 0; i < std::min(values, 17); ++i) {
    // Repeats after seven marks, so with 17 of them marks 0, 7 and 14 all fall on the origin and
    // their names have to share one spot.
    const double effect = 0.02 * (i % 7);
    // The number is added to keep the names different, which matters where dots fall together and
    // are named together.
    data.marks.push_back(
        {i % 2 ? std::string(names.column) + std::to_string(i) : "cows" + std::to_string(i), effect,
         effect * 0.8, effect * 0.5, effect * 1.5});
  }
  data.noiseFloor = 0.01;
  return data;
}

using FigureOf = std::function<PlotFigure(const Names&, int, const TextMeasure&)>;

// The sensitivity and morris entries both go through sensitivityFigure; what differs is the data,
// bars in one and marks in the other.
const struct {
  const char* kind;
  FigureOf figure;
} kFigures[] = {
    {"heatmap",
     [](const Names& n, int v, const TextMeasure& m) { return heatmapFigure(heatmapOf(n, v), m); }},
    {"line",
     [](const Names& n, int v, const TextMeasure& m) { return lineFigure(lineOf(n, v), m); }},
    {"series",
     [](const Names& n, int v, const TextMeasure& m) { return seriesFigure(seriesOf(n, v), m); }},
    {"simplex",
     [](const Names& n, int v, const TextMeasure& m) { return simplexFigure(simplexOf(n, v), m); }},
    {"sensitivity", [](const Names& n, int v,
                       const TextMeasure& m) { return sensitivityFigure(sensitivityOf(n, v), m); }},
    {"morris", [](const Names& n, int v,
                  const TextMeasure& m) { return sensitivityFigure(morrisOf(n, v), m); }},
};

std::vector<std::string> shortenedTexts(const PlotFigure& figure, PlotSize size) {
  RecordingCanvas canvas(size.width, size.height);
  figure.draw(canvas);
  std::vector<std::string> cut;
  for (const PlotMark& mark : canvas.marks()) {
    // The ellipsis character is the sign of a shortened text. None of the names and values given
    // to these figures contains it, so new ones must not either.
    if (mark.op == PlotOp::Text && mark.text.find("\u2026") != std::string::npos) {
      cut.push_back(mark.text);
    }
  }
  return cut;
}

// Each kind with short and long names and with 2 and 30 values: the size drawn when none is
// asked shortens nothing, a column's width (8.5 cm) holds the layout, and at the smallest
// size accepted, as at the others, every text stays inside the picture and apart.
TEST_F(PlotLayoutTest, EveryKindFitsItsTextsAtTheDefaultSizeAColumnAndTheSmallestSize) {
  // Rounded to the nearest whole pixel, since sizes are integers and the result is compared for
  // equality below.
  const int column = static_cast<int>(std::lround(kColumnWidthCm * kPixelsPerCm));
  for (const auto& kind : kFigures) {
    for (const Names* names : {&kShortNames, &kLongNames}) {
      for (const int values : {2, 30}) {
        SCOPED_TRACE(::testing::Message()
                     << kind.kind << ", " << names->label << ", " << values << " values");
        const PlotFigure figure = kind.figure(*names, values, measure);
        // As the plot command does when no size is asked: the figure's own, grown to fit.
        const std::optional<PlotSize> drawn = smallestFit(figure, figure.defaultSize, measure);
        // Stops the whole test, because the size is dereferenced in the next lines.
        ASSERT_TRUE(drawn);
        expectTextsApartAndInside(figure, *drawn, measure);
        // Compared with an empty list instead of asking for emptiness, so that a failure prints
        // the texts that were cut.
        EXPECT_EQ(shortenedTexts(figure, *drawn), std::vector<std::string>{});

        // The search starts at the column's width, so a width that comes back unchanged means the
        // column was enough.
        const std::optional<PlotSize> inColumn =
            smallestFit(figure, {column, figure.defaultSize.height}, measure);
        ASSERT_TRUE(inColumn);
        // Twenty-five series panels cannot each be 1.2 cm wide in one column.
        const bool fitsColumn = !(std::string(kind.kind) == "series" && values == 30);
        // Works both ways: the series with 30 values must come back with a different width, and
        // every other combination with exactly the column's.
        EXPECT_EQ(inColumn->width == column, fitsColumn) << inColumn->width;
        expectTextsApartAndInside(figure, *inColumn, measure);

        const std::optional<PlotSize> smallest = smallestFit(figure, {100, 100}, measure);
        ASSERT_TRUE(smallest);
        expectTextsApartAndInside(figure, *smallest, measure);
      }
    }
  }
}

TEST_F(PlotLayoutTest, APanelTooSmallToReadIsAProblemEvenWhenTheTextsFit) {
  HeatmapData data = heatmap();
  // Without numbers in the cells the texts need less room, which leaves the size of the panels as
  // the limit that is met first.
  data.annotate = false;
  const PlotFigure figure = heatmapFigure(data, measure);
  EXPECT_EQ(layoutProblem(figure, {2055, 390}, measure), "a panel is smaller than 1.2 cm");
  // Drawn at the size just refused: the texts are in order there, so the refusal comes from the
  // panel alone. Ten pixels more in height are enough to lift it.
  expectTextsApartAndInside(figure, {2055, 390}, measure);
  EXPECT_EQ(layoutProblem(figure, {2055, 400}, measure), std::nullopt);
}

}  // namespace
}  // namespace quillmere
