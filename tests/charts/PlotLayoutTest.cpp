// Every plot kind at the sizes a paper asks for: accepted sizes put every text inside the
// picture with no two texts overlapping, as measured in the font that draws them; sizes
// the layout cannot hold are refused, and the smallest size found is the smallest.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "charts/HeatmapPlot.h"
#include "charts/LinePlot.h"
#include "charts/PlotFigure.h"
#include "charts/RecordingCanvas.h"
#include "charts/SeriesPlot.h"
#include "charts/SimplexPlot.h"
#include "charts/TextMeasure.h"

namespace quillmere {
namespace {

const std::vector<std::string> kMigrations{"0", "0.05", "0.1", "0.15", "0.2", "0.25", "0.3"};

// Both games, conformism 1, 3, 5 against seven migration rates, annotated.
HeatmapData heatmap() {
  HeatmapData data;
  data.xName = "migration";
  data.yName = "conformism";
  data.metric = "punisher-share-mean";
  data.meaning = "mean Punisher share over the window";
  data.xValues = kMigrations;
  data.yValues = {"1", "3", "5"};
  data.range = ValueRange{0, 1};
  data.annotate = true;
  for (const char* game : {"game=punishment", "game=property"}) {
    HeatmapPanel& panel = data.panels.emplace_back(HeatmapPanel{game, {}});
    for (int i = 0; i < 21; ++i) panel.cells.push_back({20, 0.04 * i});
  }
  return data;
}

LineData line() {
  LineData data;
  data.xName = "migration";
  data.quantity = "proportion of runs with punisher-top-share > 0.5";
  data.yTitle = "proportion of runs";
  data.centreName = "proportion of runs";
  data.intervalName = "95 % Wilson score intervals";
  data.colourName = "conformism";
  data.colourValues = {"1", "3", "5"};
  data.colourOrdered = true;
  data.range = ValueRange{0, 1};
  data.runs = true;
  data.selection = "competition=1";
  for (const char* game : {"game=punishment", "game=property"}) {
    LinePanel& panel = data.panels.emplace_back(LinePanel{game, {}});
    for (std::size_t c = 0; c < 3; ++c) {
      LineGroup& group = panel.groups.emplace_back(LineGroup{c, {}});
      for (std::size_t i = 0; i < kMigrations.size(); ++i) {
        const double x = std::stod(kMigrations[i]);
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
    panel.generations = {0, 1000, 1999};
    for (StrategySeries& s : panel.strategies) {
      s.centre = {0.3, 0.3, 0.3};
      s.bands = {{{0.1, 0.1, 0.1}, {0.5, 0.5, 0.5}}, {{0.2, 0.2, 0.2}, {0.4, 0.4, 0.4}}};
    }
  }
  return data;
}

SimplexData simplex() {
  return {{{0.5, 0.5, 0}, {0, 0, 1}, {0.2, 0.2, 0.6}},
          false,
          "game=punishment migration=0,0.05,0.1",
          "conformism",
          {"1", "3", "5"},
          true,
          {0, 1, 2}};
}

struct Kind {
  const char* name;
  std::function<PlotFigure(const TextMeasure&)> figure;
};

const Kind kKinds[] = {
    {"heatmap", [](const TextMeasure& m) { return heatmapFigure(heatmap(), m); }},
    {"line", [](const TextMeasure& m) { return lineFigure(line(), m); }},
    {"series", [](const TextMeasure& m) { return seriesFigure(series(), m); }},
    {"simplex", [](const TextMeasure& m) { return simplexFigure(simplex(), m); }},
};

// The overlap of two text boxes, measured here from the recorded text calls.
bool overlap(const Box& a, const Box& b) {
  return a.x1 < b.x2 - 0.01 && b.x1 < a.x2 - 0.01 && a.y1 < b.y2 - 0.01 && b.y1 < a.y2 - 0.01;
}

void expectTextsApartAndInside(const PlotFigure& figure, PlotSize size,
                               const TextMeasure& measure) {
  RecordingCanvas canvas(size.width, size.height);
  figure.draw(canvas);
  std::vector<std::pair<std::string, Box>> boxes;
  for (const PlotMark& mark : canvas.marks()) {
    if (mark.op != PlotOp::Text) continue;
    EXPECT_FALSE(mark.text.empty());
    boxes.emplace_back(mark.text, measure.box(mark.points[0], mark.text, mark.style));
  }
  ASSERT_GT(boxes.size(), 5u);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const auto& [text, box] = boxes[i];
    EXPECT_TRUE(box.x1 >= 0 && box.y1 >= 0 && box.x2 <= size.width && box.y2 <= size.height)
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
  };
  for (const auto& c : cases) {
    for (const Kind& kind : kKinds) {
      if (std::string(kind.name) != c.kind) continue;
      const PlotFigure figure = kind.figure(measure);
      const PlotSize size{c.size.width == kDefault ? figure.defaultSize.width : c.size.width,
                          c.size.height == kDefault ? figure.defaultSize.height : c.size.height};
      SCOPED_TRACE(::testing::Message() << c.kind << " " << size.width << "x" << size.height);
      const std::optional<std::string> problem = layoutProblem(figure, size, measure);
      EXPECT_EQ(!problem, c.accepted) << problem.value_or("");
      if (!problem) expectTextsApartAndInside(figure, size, measure);
    }
  }
}

TEST_F(PlotLayoutTest, TheSmallestSizeFoundHoldsTheLayoutAndOnePixelLessDoesNot) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    const PlotFigure figure = kind.figure(measure);
    const std::optional<PlotSize> smallest = smallestFit(figure, {100, 100}, measure);
    ASSERT_TRUE(smallest);
    EXPECT_LT(smallest->width, figure.defaultSize.width * 1.2);
    EXPECT_FALSE(layoutProblem(figure, *smallest, measure));
    expectTextsApartAndInside(figure, *smallest, measure);
    EXPECT_TRUE(layoutProblem(figure, {smallest->width, smallest->height - 1}, measure));
    EXPECT_TRUE(layoutProblem(figure, {smallest->width - 1, kMaxPlotPixels}, measure));
    // The default size is never smaller than the layout needs.
    EXPECT_GE(figure.defaultSize.width, smallest->width);
  }
}

TEST_F(PlotLayoutTest, APanelTooSmallToReadIsAProblemEvenWhenTheTextsFit) {
  HeatmapData data = heatmap();
  data.annotate = false;
  const PlotFigure figure = heatmapFigure(data, measure);
  EXPECT_EQ(layoutProblem(figure, {2055, 390}, measure), "a panel is smaller than 1.2 cm");
  expectTextsApartAndInside(figure, {2055, 390}, measure);
  EXPECT_EQ(layoutProblem(figure, {2055, 400}, measure), std::nullopt);
}

}  // namespace
}  // namespace quillmere
