// Heatmap layout and drawing.
#include "charts/plots/HeatmapPlot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "charts/canvas/PanelCanvas.h"
#include "charts/plots/PlotText.h"

namespace quillmere {

namespace {

// Lays out and draws a grid of coloured cells for each panel, with one colour bar for all of them.
// The layout is worked out first from measured text, so that labels and titles get the room they
// need, and the drawing then reads its positions from that layout. Page texts come from the same
// function in both steps, which keeps the reserved room and the drawn text in agreement. The
// figure object wraps the drawing and the layout for a caller that picks the canvas and the size.
constexpr double kBarWidth = 8 * kPixelsPerPoint;
constexpr double kAnnotationSize = 6 * kPixelsPerPoint;
constexpr int kColourSteps = 64;
// The colour bar's title wraps onto as many lines beside the bar before it is shortened.
constexpr int kBarTitleLines = 5;

// A single panel counts as faceted when it has a title, so that its facet value still appears
// above the grid.
bool faceted(const HeatmapData& data) {
  return data.panels.size() > 1 || (data.panels.size() == 1 && !data.panels[0].title.empty());
}

ValueRange centresRange(const HeatmapData& data) {
  // Starting from infinities the wrong way round, the first cell with runs sets both ends; if
  // there is none, low stays above high.
  double low = std::numeric_limits<double>::infinity();
  double high = -low;
  for (const HeatmapPanel& panel : data.panels) {
    for (const HeatmapCell& cell : panel.cells) {
      if (cell.runs == 0) continue;
      low = std::min(low, cell.centre);
      high = std::max(high, cell.centre);
    }
  }
  if (low > high) return {0, 0};  // no cell has runs
  return {low, high};
}

PageText pageText(const HeatmapData& data) {
  const auto axisTitle = [](const std::string& name, bool even) {
    return even ? name : name + " (not to scale)";
  };
  return {heatmapTitle(data),
          heatmapCaption(data),
          {},
          axisTitle(data.xTitle, data.xEven),
          axisTitle(data.yTitle, data.yEven)};
}

// Beside the bar: its ticks, their values and the bar's title in words, turned upwards,
// on as many lines as it takes.
double colourBarRoom(const HeatmapLayout& layout, const TextMeasure& measure) {
  // Counted as a double, so that subtracting one from an empty title's zero lines cannot wrap
  // around. The first line takes the ascent and descent, and each further one adds a line spacing.
  const double lines = static_cast<double>(layout.barTitleLines.size());
  return kBarWidth + kTickLength + kGap / 2 + widestLabel(layout.scale.labels, measure) + kGap +
         measure.ascent(kLabelSize) + measure.descent(kLabelSize) +
         (lines - 1) * lineSpacing(measure, kLabelSize);
}

// Every step-th value is labelled, the least step that keeps the labels a gap apart.
int labelStep(double cellExtent, double labelExtent) {
  // With a room of 34 pixels and cells 10 wide, the step is ceil(3.4) = 4, so labels stand 40
  // pixels apart.
  const double room = labelExtent + kGap / 2;
  return cellExtent >= room ? 1 : static_cast<int>(std::ceil(room / cellExtent));
}

double rowLabelRoom(const HeatmapData& data, const TextMeasure& measure) {
  return widestLabel(data.yValues, measure) + kTickLength + kGap / 2;
}

double columnLabelRoom(const TextMeasure& measure) {
  return kTickLength + kGap / 2 + measure.ascent(kTickLabelSize) + measure.descent(kTickLabelSize);
}

// A range given in the data takes precedence over the spread of the cells' centres. Only then can
// a centre lie beyond the scale by the caption's test.
PlotAxis colourScale(const HeatmapData& data, double length, const TextMeasure& measure) {
  return data.range
             ? numericAxis(*data.range, true, length, AxisDirection::Upwards, measure)
             : numericAxis(centresRange(data), false, length, AxisDirection::Upwards, measure);
}

Rgb cellColour(const HeatmapLayout& layout, const HeatmapCell& cell) {
  return viridis(layout.scale.fraction(cell.centre));
}

void drawCell(Canvas& canvas, const HeatmapLayout& layout, const HeatmapData& data,
              const HeatmapCell& cell, const Box& box, const TextMeasure& measure) {
  // Without runs the centre means nothing, so the cell gets a cross and returns before any colour
  // or annotation is derived from it.
  if (cell.runs == 0) {
    canvas.fillPolygon(corners(box), kMissingColour, 1);
    drawLine(canvas, {box.x1, box.y1}, {box.x2, box.y2}, kInk, kAxisWidth);
    drawLine(canvas, {box.x1, box.y2}, {box.x2, box.y1}, kInk, kAxisWidth);
    return;
  }
  const Rgb colour = cellColour(layout, cell);
  // Reaching half a pixel into the neighbours, so that no seam shows between cells.
  canvas.fillPolygon(corners({box.x1 - 0.5, box.y1 - 0.5, box.x2 + 0.5, box.y2 + 0.5}), colour, 1);
  if (!data.annotate) return;
  const double x = (box.x1 + box.x2) / 2;
  const double y = (box.y1 + box.y2) / 2;
  // The value and the count sit half a line spacing above and below the cell's middle, which
  // centres the pair.
  const double half = lineSpacing(measure, kAnnotationSize) / 2;
  const TextStyle style{kAnnotationSize, TextAnchor::Middle, false, inkOn(colour)};
  canvas.text({x, centredBaseline(y - half, kAnnotationSize, measure)}, shortNumber(cell.centre),
              style);
  canvas.text({x, centredBaseline(y + half, kAnnotationSize, measure)},
              "n=" + std::to_string(cell.runs), style);
}

// Each value gets a tick, but only those at multiples of the label step get text, so the first
// value is always labelled.
void drawAxes(Canvas& canvas, const HeatmapLayout& layout, const HeatmapData& data,
              std::size_t panel, const TextMeasure& measure) {
  const Box& grid = layout.grids[panel];
  canvas.polyline(outline(grid), kInk, kAxisWidth);
  const double columnBaseline = grid.y2 + kTickLength + kGap / 2 + measure.ascent(kTickLabelSize);
  for (int xi = 0; xi < static_cast<int>(data.xValues.size()); ++xi) {
    // Any row would do, as a column's x does not depend on it; the row labels below use column 0
    // likewise.
    const Box box = heatmapCellBox(layout, data, panel, xi, 0);
    const double x = (box.x1 + box.x2) / 2;
    drawLine(canvas, {x, grid.y2}, {x, grid.y2 + kTickLength}, kInk, kAxisWidth);
    if (xi % layout.xLabelStep != 0) continue;
    canvas.text({x, columnBaseline}, data.xValues[static_cast<std::size_t>(xi)],
                {kTickLabelSize, TextAnchor::Middle});
  }
  for (int yi = 0; yi < static_cast<int>(data.yValues.size()); ++yi) {
    const Box box = heatmapCellBox(layout, data, panel, 0, yi);
    const double y = (box.y1 + box.y2) / 2;
    drawLine(canvas, {grid.x1 - kTickLength, y}, {grid.x1, y}, kInk, kAxisWidth);
    if (yi % layout.yLabelStep != 0) continue;
    canvas.text({grid.x1 - kTickLength - kGap / 2, centredBaseline(y, kTickLabelSize, measure)},
                data.yValues[static_cast<std::size_t>(yi)], {kTickLabelSize, TextAnchor::End});
  }
}

void drawColourBar(Canvas& canvas, const HeatmapLayout& layout, const TextMeasure& measure) {
  const Box& bar = layout.colourBar;
  const double stepHeight = (bar.y2 - bar.y1) / kColourSteps;
  // Steps are stacked from the bottom up, each coloured by the value at its middle: the first at
  // 0.5 / 64, the last at 63.5 / 64.
  for (int i = 0; i < kColourSteps; ++i) {
    const double y2 = bar.y2 - i * stepHeight;
    // Each step overlaps the next a little, so that no seam shows between them.
    canvas.fillPolygon(corners({bar.x1, y2 - stepHeight - 0.5, bar.x2, y2}),
                       viridis((i + 0.5) / kColourSteps), 1);
  }
  canvas.polyline(outline(bar), kInk, kAxisWidth);
  for (std::size_t i = 0; i < layout.scale.ticks.size(); ++i) {
    const double y = bar.y2 - layout.scale.fraction(layout.scale.ticks[i]) * (bar.y2 - bar.y1);
    drawLine(canvas, {bar.x2, y}, {bar.x2 + kTickLength, y}, kInk, kAxisWidth);
    canvas.text({bar.x2 + kTickLength + kGap / 2, centredBaseline(y, kTickLabelSize, measure)},
                layout.scale.labels[i], {kTickLabelSize});
  }
  // These distances mirror the ones reserved in colourBarRoom; change both together, or the title
  // leaves its room. The text is turned upwards, so further lines move to the right.
  double titleX = bar.x2 + kTickLength + kGap / 2 + widestLabel(layout.scale.labels, measure) +
                  kGap + measure.ascent(kLabelSize);
  for (const std::string& line : layout.barTitleLines) {
    canvas.text({titleX, (bar.y1 + bar.y2) / 2}, line, {kLabelSize, TextAnchor::Middle, true});
    titleX += lineSpacing(measure, kLabelSize);
  }
}

}  // namespace

PlotSize heatmapDefaultSize(const HeatmapData& data) {
  const int panels = static_cast<int>(data.panels.size());
  const int columns = panelColumns(panels);
  // Rounds up, so a partly filled last row gets its full height: 5 panels in 3 columns would need
  // 7 / 3 = 2 rows.
  const int rows = (panels + columns - 1) / columns;
  const double width = columns == 1 ? kColumnWidthCm : kPageWidthCm;
  return {static_cast<int>(std::lround(width * kPixelsPerCm)),
          static_cast<int>(std::lround(rows * kHeatmapHeightCm * kPixelsPerCm))};
}

namespace {

// The order matters here: the bar's length decides its ticks and how its title wraps, those two
// decide the bar's room, and the panels share the width that is left.
HeatmapLayout heatmapLayoutIn(const HeatmapData& data, PageLayout page,
                              const TextMeasure& measure) {
  HeatmapLayout layout;
  layout.page = std::move(page);
  const Box& body = layout.page.body;
  const double titleRoom = faceted(data) ? panelTitleHeight(measure) : 0;
  const double barLength = body.y2 - body.y1 - titleRoom - columnLabelRoom(measure);
  layout.scale = colourScale(data, barLength, measure);
  layout.barTitleLines = wrapped(measure, data.meaning, kLabelSize, barLength, kBarTitleLines);
  const double barLeft = body.x2 - colourBarRoom(layout, measure);

  const Box panels{body.x1, body.y1, barLeft - 2 * kGap, body.y2};
  for (const Box& cell : panelCells(panels, static_cast<int>(data.panels.size()))) {
    // Each grid is its panel's cell less the row labels on the left, the title above and the
    // column labels below.
    layout.grids.push_back({cell.x1 + rowLabelRoom(data, measure), cell.y1 + titleRoom,
                            cell.x2 - kGap, cell.y2 - columnLabelRoom(measure)});
  }
  // The bar spans from the first grid's top to the last one's bottom, beside all rows of panels.
  // The data must hold at least one panel, since front and back need an element.
  layout.colourBar = {barLeft, layout.grids.front().y1, barLeft + kBarWidth,
                      layout.grids.back().y2};
  // The first grid stands for the others, so all panels label the same values.
  const Box& grid = layout.grids.front();
  layout.xLabelStep = labelStep((grid.x2 - grid.x1) / static_cast<double>(data.xValues.size()),
                                widestLabel(data.xValues, measure));
  layout.yLabelStep = labelStep((grid.y2 - grid.y1) / static_cast<double>(data.yValues.size()),
                                measure.ascent(kTickLabelSize) + measure.descent(kTickLabelSize));
  return layout;
}

}  // namespace

HeatmapLayout heatmapLayout(const HeatmapData& data, PlotSize size, const TextMeasure& measure) {
  // The page comes in as an argument because layoutWithAxisTitles supplies it; the second function
  // tells it which area the grids cover.
  return layoutWithAxisTitles(
      pageText(data), size, measure,
      [&](PageLayout page) { return heatmapLayoutIn(data, std::move(page), measure); },
      [](const HeatmapLayout& layout) { return around(layout.grids); });
}

Box heatmapCellBox(const HeatmapLayout& layout, const HeatmapData& data, std::size_t panel, int xi,
                   int yi) {
  const Box& grid = layout.grids[panel];
  const double w = (grid.x2 - grid.x1) / static_cast<double>(data.xValues.size());
  const double h = (grid.y2 - grid.y1) / static_cast<double>(data.yValues.size());
  // The y index counts upwards while pixels count downwards. In a grid from 100 to 300 with 4
  // rows, row 0 takes 250 to 300 and row 3 takes 100 to 150.
  return {grid.x1 + xi * w, grid.y2 - (yi + 1) * h, grid.x1 + (xi + 1) * w, grid.y2 - yi * h};
}

std::string heatmapTitle(const HeatmapData& data) {
  return data.meaning + " against " + data.xTitle + " and " + data.yTitle;
}

std::string heatmapCaption(const HeatmapData& data) {
  int fewest = std::numeric_limits<int>::max();
  int most = 0;
  int crossed = 0;
  int runsWithoutValue = 0;
  bool beyond = false;
  for (const HeatmapPanel& panel : data.panels) {
    for (const HeatmapCell& cell : panel.cells) {
      // Added before the skip below, so that crossed cells contribute their runs without a value
      // too.
      runsWithoutValue += cell.missing;
      if (cell.runs == 0) {
        ++crossed;
        continue;
      }
      fewest = std::min(fewest, cell.runs);
      most = std::max(most, cell.runs);
      beyond = beyond ||
               (data.range && (cell.centre < data.range->low || cell.centre > data.range->high));
    }
  }
  std::string caption = data.selection.empty() ? "" : data.selection + "; ";
  caption += "cells: " + data.centreName + " (n = ";
  // If all cells are crossed, fewest is still the largest integer and most is 0, and this
  // comparison yields "n = 0".
  caption += fewest >= most ? std::to_string(most)
                            : std::to_string(fewest) + " to " + std::to_string(most);
  caption += ")";
  if (crossed > 0) {
    caption +=
        runsWithoutValue > 0 ? "; crossed cells: no run with a value" : "; crossed cells: no runs";
  }
  if (runsWithoutValue > 0) {
    caption += "; runs without a value: " + std::to_string(runsWithoutValue);
  }
  if (beyond) caption += "; cells beyond the scale take its end colours";
  return caption;
}

void drawHeatmap(Canvas& canvas, const HeatmapData& data, const TextMeasure& measure) {
  // Laid out anew for the canvas's own size, so the same data can be drawn at any size.
  const HeatmapLayout layout = heatmapLayout(data, {canvas.Width(), canvas.Height()}, measure);
  for (std::size_t panel = 0; panel < data.panels.size(); ++panel) {
    PanelCanvas cells(canvas, layout.grids[panel]);
    for (int yi = 0; yi < static_cast<int>(data.yValues.size()); ++yi) {
      for (int xi = 0; xi < static_cast<int>(data.xValues.size()); ++xi) {
        drawCell(cells, layout, data, data.cell(panel, xi, yi),
                 heatmapCellBox(layout, data, panel, xi, yi), measure);
      }
    }
    // Drawn after the cells, so that the outline covers the half pixel by which they reach over
    // the grid's edge.
    drawAxes(canvas, layout, data, panel, measure);
    if (faceted(data)) {
      const Box& grid = layout.grids[panel];
      drawPanelTitle(canvas, {grid.x1, grid.y1 - panelTitleHeight(measure), grid.x2, grid.y1},
                     data.panels[panel].title, measure);
    }
  }
  drawColourBar(canvas, layout, measure);
  drawPage(canvas, pageText(data), layout.page, around(layout.grids), measure);
}

PlotFigure heatmapFigure(HeatmapData data, const TextMeasure& measure) {
  // Must be taken before the data is moved from on the next line.
  const PlotSize size = heatmapDefaultSize(data);
  auto shared = std::make_shared<const HeatmapData>(std::move(data));
  // Both functions share one constant copy of the data, which lives as long as either of them. The
  // measure is captured by reference only, so the caller must keep it alive for as long as the
  // figure is used.
  return {"heatmap", size,
          [shared, &measure](Canvas& canvas) { drawHeatmap(canvas, *shared, measure); },
          [shared, &measure](PlotSize at) { return heatmapLayout(*shared, at, measure).grids; }};
}

}  // namespace quillmere
