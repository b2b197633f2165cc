// Heatmap layout and drawing.
#include "charts/HeatmapPlot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "charts/PanelCanvas.h"
#include "charts/PlotText.h"

namespace quillmere {

namespace {

// Draws one grid of cells per panel, coloured by their means, with a shared colour bar to the
// right. heatmapLayout settles the geometry from the outside in: the page, the colour scale, the
// room beside the bar, then the grids in what is left. Drawing works from that layout, and
// heatmapCellBox divides a grid for cells and tick marks alike, so the two stay aligned.
// heatmapFigure wraps the data in callbacks that repeat the layout for whatever size they are
// given.
constexpr double kBarWidth = 8 * kPixelsPerPoint;
constexpr double kAnnotationSize = 6 * kPixelsPerPoint;
constexpr int kColourSteps = 64;

// A single panel without a title gets no title strip. The layout reserves the strip and
// drawHeatmap fills it by this same test.
bool faceted(const HeatmapData& data) {
  return data.panels.size() > 1 || (data.panels.size() == 1 && !data.panels[0].title.empty());
}

// The colour range when the data bring none. Cells without runs are skipped so that their means
// cannot stretch it, and the infinite starting bounds stay crossed until a cell counts.
ValueRange meansRange(const HeatmapData& data) {
  double low = std::numeric_limits<double>::infinity();
  double high = -low;
  for (const HeatmapPanel& panel : data.panels) {
    for (const HeatmapCell& cell : panel.cells) {
      if (cell.replicates == 0) continue;
      low = std::min(low, cell.mean);
      high = std::max(high, cell.mean);
    }
  }
  if (low > high) return {0, 0};  // no cell has runs
  return {low, high};
}

// Serves both the layout and the drawing, so the room set aside fits the words drawn. Cells are
// equally wide and high whatever their values, hence the note on an axis with uneven ones.
PageText pageText(const HeatmapData& data) {
  const auto axisTitle = [](const std::string& name, bool even) {
    return even ? name : name + " (not to scale)";
  };
  return {heatmapTitle(data),
          heatmapCaption(data),
          {},
          axisTitle(data.xName, data.xEven),
          axisTitle(data.yName, data.yEven)};
}

// Beside the bar: its ticks, their values and the bar's title in words, turned upwards.
double colourBarRoom(const PlotAxis& scale, const TextMeasure& measure) {
  // These are the distances drawColourBar steps through from the bar's left edge; a change in one
  // needs the same change in the other, or the title leaves its room.
  return kBarWidth + kTickLength + kGap / 2 + widestLabel(scale.labels, measure) + kGap +
         measure.ascent(kLabelSize) + measure.descent(kLabelSize);
}

double rowLabelRoom(const HeatmapData& data, const TextMeasure& measure) {
  return widestLabel(data.yValues, measure) + kTickLength + kGap / 2;
}

// Mirrors drawAxes, which puts the baseline one ascent below the tick and its gap; the descent has
// to fit beneath that.
double columnLabelRoom(const TextMeasure& measure) {
  return kTickLength + kGap / 2 + measure.ascent(kTickLabelSize) + measure.descent(kTickLabelSize);
}

// A range given with the data takes precedence over that of the means, so means can then lie
// outside the scale, which the caption mentions.
PlotAxis colourScale(const HeatmapData& data, double length, const TextMeasure& measure) {
  return data.range ? numericAxis(*data.range, true, length, AxisDirection::Upwards, measure)
                    : numericAxis(meansRange(data), false, length, AxisDirection::Upwards, measure);
}

Rgb cellColour(const HeatmapLayout& layout, const HeatmapCell& cell) {
  return viridis(layout.scale.fraction(cell.mean));
}

void drawCell(Canvas& canvas, const HeatmapLayout& layout, const HeatmapData& data,
              const HeatmapCell& cell, const Box& box, const TextMeasure& measure) {
  // Leaves before the mean is read, so a cell without runs shows a cross instead of a colour from
  // the scale.
  if (cell.replicates == 0) {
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
  // Puts the two lines of text evenly about the cell's middle: a spacing of 10 centres them at y -
  // 5 and y + 5.
  const double half = lineSpacing(measure, kAnnotationSize) / 2;
  const TextStyle style{kAnnotationSize, TextAnchor::Middle, false, inkOn(colour)};
  canvas.text({x, centredBaseline(y - half, kAnnotationSize, measure)}, shortNumber(cell.mean),
              style);
  canvas.text({x, centredBaseline(y + half, kAnnotationSize, measure)},
              "n=" + std::to_string(cell.replicates), style);
}

void drawAxes(Canvas& canvas, const HeatmapLayout& layout, const HeatmapData& data,
              std::size_t panel, const TextMeasure& measure) {
  const Box& grid = layout.grids[panel];
  canvas.polyline(outline(grid), kInk, kAxisWidth);
  const double columnBaseline = grid.y2 + kTickLength + kGap / 2 + measure.ascent(kTickLabelSize);
  for (int xi = 0; xi < static_cast<int>(data.xValues.size()); ++xi) {
    // Row 0 stands for the whole column, as only the box's horizontal middle is used.
    const Box box = heatmapCellBox(layout, data, panel, xi, 0);
    const double x = (box.x1 + box.x2) / 2;
    drawLine(canvas, {x, grid.y2}, {x, grid.y2 + kTickLength}, kInk, kAxisWidth);
    canvas.text({x, columnBaseline}, data.xValues[static_cast<std::size_t>(xi)],
                {kTickLabelSize, TextAnchor::Middle});
  }
  for (int yi = 0; yi < static_cast<int>(data.yValues.size()); ++yi) {
    const Box box = heatmapCellBox(layout, data, panel, 0, yi);
    const double y = (box.y1 + box.y2) / 2;
    drawLine(canvas, {grid.x1 - kTickLength, y}, {grid.x1, y}, kInk, kAxisWidth);
    canvas.text({grid.x1 - kTickLength - kGap / 2, centredBaseline(y, kTickLabelSize, measure)},
                data.yValues[static_cast<std::size_t>(yi)], {kTickLabelSize, TextAnchor::End});
  }
}

void drawColourBar(Canvas& canvas, const HeatmapLayout& layout, const HeatmapData& data,
                   const TextMeasure& measure) {
  const Box& bar = layout.colourBar;
  const double stepHeight = (bar.y2 - bar.y1) / kColourSteps;
  for (int i = 0; i < kColourSteps; ++i) {
    // Steps climb from the bottom, each in the colour of its own middle: the first takes 0.5 / 64
    // and the last 63.5 / 64.
    const double y2 = bar.y2 - i * stepHeight;
    // Each step overlaps the next a little, so that no seam shows between them.
    canvas.fillPolygon(corners({bar.x1, y2 - stepHeight - 0.5, bar.x2, y2}),
                       viridis((i + 0.5) / kColourSteps), 1);
  }
  canvas.polyline(outline(bar), kInk, kAxisWidth);
  for (std::size_t i = 0; i < layout.scale.ticks.size(); ++i) {
    // Pixels count downwards while the scale rises, hence the subtraction: on a bar from 100 to
    // 300 a fraction of 0.25 lies at 250.
    const double y = bar.y2 - layout.scale.fraction(layout.scale.ticks[i]) * (bar.y2 - bar.y1);
    drawLine(canvas, {bar.x2, y}, {bar.x2 + kTickLength, y}, kInk, kAxisWidth);
    canvas.text({bar.x2 + kTickLength + kGap / 2, centredBaseline(y, kTickLabelSize, measure)},
                layout.scale.labels[i], {kTickLabelSize});
  }
  // The title is turned upwards, so its ascent runs sideways and its baseline lies that far right
  // of the widest label. Its length runs along the bar, whose height therefore limits it.
  const double titleX = bar.x2 + kTickLength + kGap / 2 +
                        widestLabel(layout.scale.labels, measure) + kGap +
                        measure.ascent(kLabelSize);
  canvas.text({titleX, (bar.y1 + bar.y2) / 2},
              shortened(measure, data.meaning, kLabelSize, bar.y2 - bar.y1),
              {kLabelSize, TextAnchor::Middle, true});
}

}  // namespace

PlotSize heatmapDefaultSize(const HeatmapData& data) {
  const int panels = static_cast<int>(data.panels.size());
  const int columns = panelColumns(panels);
  // Rounds up so that a part-filled last row counts: 5 panels in 2 columns make (5 + 1) / 2 = 3
  // rows.
  const int rows = (panels + columns - 1) / columns;
  const double width = columns == 1 ? kColumnWidthCm : kPageWidthCm;
  return {static_cast<int>(std::lround(width * kPixelsPerCm)),
          static_cast<int>(std::lround(rows * kHeatmapHeightCm * kPixelsPerCm))};
}

HeatmapLayout heatmapLayout(const HeatmapData& data, PlotSize size, const TextMeasure& measure) {
  HeatmapLayout layout;
  layout.page = pageLayout(pageText(data), size, measure);
  const Box& body = layout.page.body;
  const double titleRoom = faceted(data) ? panelTitleHeight(measure) : 0;
  // The order matters here: the scale needs the bar's length, and the room beside the bar needs
  // the scale's labels. The length leaves out the title strip above and the column labels below,
  // as the grids do.
  const double barLength = body.y2 - body.y1 - titleRoom - columnLabelRoom(measure);
  layout.scale = colourScale(data, barLength, measure);
  const double barLeft = body.x2 - colourBarRoom(layout.scale, measure);

  const Box panels{body.x1, body.y1, barLeft - 2 * kGap, body.y2};
  for (const Box& cell : panelCells(panels, static_cast<int>(data.panels.size()))) {
    layout.grids.push_back({cell.x1 + rowLabelRoom(data, measure), cell.y1 + titleRoom,
                            cell.x2 - kGap, cell.y2 - columnLabelRoom(measure)});
  }
  // Runs from the top of the first grid to the bottom of the last, beside all rows of panels. The
  // data must hold at least one panel, since front() and back() need a grid.
  layout.colourBar = {barLeft, layout.grids.front().y1, barLeft + kBarWidth,
                      layout.grids.back().y2};
  return layout;
}

Box heatmapCellBox(const HeatmapLayout& layout, const HeatmapData& data, std::size_t panel, int xi,
                   int yi) {
  const Box& grid = layout.grids[panel];
  // Columns count from the left and rows from the bottom: in a grid from y = 0 to 100 with 4 rows,
  // row 0 covers 75 to 100.
  const double w = (grid.x2 - grid.x1) / static_cast<double>(data.xValues.size());
  const double h = (grid.y2 - grid.y1) / static_cast<double>(data.yValues.size());
  return {grid.x1 + xi * w, grid.y2 - (yi + 1) * h, grid.x1 + (xi + 1) * w, grid.y2 - yi * h};
}

std::string heatmapTitle(const HeatmapData& data) { return data.metric + ", mean over replicates"; }

std::string heatmapCaption(const HeatmapData& data) {
  int fewest = std::numeric_limits<int>::max();
  int most = 0;
  int crossed = 0;
  int runsWithoutValue = 0;
  bool beyond = false;
  for (const HeatmapPanel& panel : data.panels) {
    for (const HeatmapCell& cell : panel.cells) {
      // Added before the test for an empty cell, so that runs without a value in crossed cells are
      // counted too.
      runsWithoutValue += cell.missing;
      if (cell.replicates == 0) {
        ++crossed;
        continue;
      }
      fewest = std::min(fewest, cell.replicates);
      most = std::max(most, cell.replicates);
      // Can only turn true with a given range; otherwise the scale is taken from these same means.
      beyond =
          beyond || (data.range && (cell.mean < data.range->low || cell.mean > data.range->high));
    }
  }
  std::string caption = data.selection.empty() ? "" : data.selection + "; ";
  caption += "replicates per cell: ";
  // most is still 0 when no cell has runs, and fewest then holds its starting value, so this case
  // comes first. Cells of 8 and 10 replicates read "8 to 10".
  caption += most == 0        ? std::string("none")
             : fewest == most ? std::to_string(most)
                              : std::to_string(fewest) + " to " + std::to_string(most);
  if (crossed > 0) {
    // Once some run lacks a value, a crossed cell may have had runs after all, so the wording no
    // longer says there were none.
    caption +=
        runsWithoutValue > 0 ? "; crossed cells: no run with a value" : "; crossed cells: no runs";
  }
  if (runsWithoutValue > 0) {
    caption += "; runs without a value: " + std::to_string(runsWithoutValue);
  }
  if (beyond) caption += "; means beyond the scale take its end colours";
  return caption;
}

void drawHeatmap(Canvas& canvas, const HeatmapData& data, const TextMeasure& measure) {
  const HeatmapLayout layout = heatmapLayout(data, {canvas.Width(), canvas.Height()}, measure);
  for (std::size_t panel = 0; panel < data.panels.size(); ++panel) {
    PanelCanvas cells(canvas, layout.grids[panel]);
    for (int yi = 0; yi < static_cast<int>(data.yValues.size()); ++yi) {
      for (int xi = 0; xi < static_cast<int>(data.xValues.size()); ++xi) {
        drawCell(cells, layout, data, data.cell(panel, xi, yi),
                 heatmapCellBox(layout, data, panel, xi, yi), measure);
      }
    }
    // Follows the cells because their fill reaches half a pixel beyond each box and would cover
    // the grid's outline.
    drawAxes(canvas, layout, data, panel, measure);
    if (faceted(data)) {
      const Box& grid = layout.grids[panel];
      drawPanelTitle(canvas, {grid.x1, grid.y1 - panelTitleHeight(measure), grid.x2, grid.y1},
                     data.panels[panel].title, measure);
    }
  }
  drawColourBar(canvas, layout, data, measure);
  drawPage(canvas, pageText(data), layout.page, around(layout.grids), measure);
}

PlotFigure heatmapFigure(HeatmapData data, const TextMeasure& measure) {
  // Taken before the data are moved away on the next line.
  const PlotSize size = heatmapDefaultSize(data);
  // Both callbacks hold the same unchanging data, which live as long as either does. The text
  // measure is held by reference only and must outlive the figure.
  auto shared = std::make_shared<const HeatmapData>(std::move(data));
  return {"heatmap", size,
          [shared, &measure](Canvas& canvas) { drawHeatmap(canvas, *shared, measure); },
          [shared, &measure](PlotSize at) { return heatmapLayout(*shared, at, measure).grids; }};
}

}  // namespace quillmere
