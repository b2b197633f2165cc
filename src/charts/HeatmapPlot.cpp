// Heatmap layout and drawing.
#include "charts/HeatmapPlot.h"

#include <algorithm>
#include <limits>

namespace quillmere {

namespace {

constexpr double kGap = 4 * kPixelsPerPoint;
constexpr double kBarWidth = 8 * kPixelsPerPoint;
constexpr int kColourSteps = 64;

double widest(const std::vector<std::string>& texts, double size) {
  double width = 0;
  for (const std::string& text : texts) width = std::max(width, textWidth(text, size));
  return width;
}

std::vector<std::string> labels(const std::vector<double>& ticks) {
  std::vector<std::string> texts;
  const double step = ticks.size() > 1 ? ticks[1] - ticks[0] : 1;
  for (const double tick : ticks) texts.push_back(tickLabel(tick, step));
  return texts;
}

std::vector<Point> corners(const Box& box) {
  return {{box.x1, box.y1}, {box.x2, box.y1}, {box.x2, box.y2}, {box.x1, box.y2}};
}

std::vector<Point> outline(const Box& box) {
  std::vector<Point> points = corners(box);
  points.push_back(points.front());
  return points;
}

}  // namespace

HeatmapLayout heatmapLayout(const HeatmapData& data, PlotSize size) {
  double low = std::numeric_limits<double>::infinity();
  double high = -low;
  for (const HeatmapCell& cell : data.cells) {
    if (cell.replicates == 0) continue;
    low = std::min(low, cell.mean);
    high = std::max(high, cell.mean);
  }
  if (low > high) low = high = 0;  // no cell has runs
  HeatmapLayout layout;
  layout.ticks = niceTicks(low, high, 5);
  layout.low = layout.ticks.front();
  layout.high = layout.ticks.back();

  const double top = kGap + kLabelSize + kGap + kTickLabelSize + kGap;  // title and caption
  const double bottom =
      size.height - (kGap + kTickLength + kTickLabelSize + kGap + kLabelSize + kGap / 2);
  const double left =
      kGap + kLabelSize + kGap + widest(data.yValues, kTickLabelSize) + kTickLength + kGap / 2;
  const double barRight =
      size.width - (kGap + widest(labels(layout.ticks), kTickLabelSize) + kTickLength);
  const double barLeft = barRight - kBarWidth;
  layout.grid = {left, top, barLeft - 3 * kGap, bottom};
  layout.colourBar = {barLeft, top, barRight, bottom};
  return layout;
}

Box heatmapCellBox(const HeatmapLayout& layout, const HeatmapData& data, int xi, int yi) {
  const double w = (layout.grid.x2 - layout.grid.x1) / static_cast<double>(data.xValues.size());
  const double h = (layout.grid.y2 - layout.grid.y1) / static_cast<double>(data.yValues.size());
  return {layout.grid.x1 + xi * w, layout.grid.y2 - (yi + 1) * h, layout.grid.x1 + (xi + 1) * w,
          layout.grid.y2 - yi * h};
}

double heatmapScalePosition(const HeatmapLayout& layout, double value) {
  return (value - layout.low) / (layout.high - layout.low);
}

std::string heatmapTitle(const HeatmapData& data) { return data.metric + ", mean over replicates"; }

std::string heatmapCaption(const HeatmapData& data) {
  int fewest = std::numeric_limits<int>::max();
  int most = 0;
  int crossed = 0;
  int runsWithoutValue = 0;
  for (const HeatmapCell& cell : data.cells) {
    runsWithoutValue += cell.missing;
    if (cell.replicates == 0) {
      ++crossed;
      continue;
    }
    fewest = std::min(fewest, cell.replicates);
    most = std::max(most, cell.replicates);
  }
  std::string caption = data.selection.empty() ? "" : data.selection + "; ";
  caption += "replicates per cell: ";
  caption += most == 0        ? std::string("none")
             : fewest == most ? std::to_string(most)
                              : std::to_string(fewest) + " to " + std::to_string(most);
  if (crossed > 0) {
    caption +=
        runsWithoutValue > 0 ? "; crossed cells: no run with a value" : "; crossed cells: no runs";
  }
  if (runsWithoutValue > 0) {
    caption += "; runs without a value: " + std::to_string(runsWithoutValue);
  }
  return caption;
}

void drawHeatmap(Canvas& canvas, const HeatmapData& data) {
  const HeatmapLayout layout = heatmapLayout(data, {canvas.Width(), canvas.Height()});
  const TextStyle label{kLabelSize};
  const TextStyle tick{kTickLabelSize};

  canvas.text({kGap, kGap + kLabelSize}, heatmapTitle(data), label);
  canvas.text({kGap, kGap + kLabelSize + kGap / 2 + kTickLabelSize}, heatmapCaption(data), tick);

  for (int yi = 0; yi < static_cast<int>(data.yValues.size()); ++yi) {
    for (int xi = 0; xi < static_cast<int>(data.xValues.size()); ++xi) {
      const Box box = heatmapCellBox(layout, data, xi, yi);
      const HeatmapCell& cell = data.cell(xi, yi);
      if (cell.replicates > 0) {
        // Reaching half a pixel into the neighbours, so that no seam shows between cells.
        canvas.fillPolygon(corners({box.x1 - 0.5, box.y1 - 0.5, box.x2 + 0.5, box.y2 + 0.5}),
                           viridis(heatmapScalePosition(layout, cell.mean)), 1);
        continue;
      }
      canvas.fillPolygon(corners(box), kMissingColour, 1);
      drawLine(canvas, {box.x1, box.y1}, {box.x2, box.y2}, kInk, kAxisWidth);
      drawLine(canvas, {box.x1, box.y2}, {box.x2, box.y1}, kInk, kAxisWidth);
    }
  }
  canvas.polyline(outline(layout.grid), kInk, kAxisWidth);

  // Axes: a tick and the value under each column and beside each row.
  const double xLabelY = layout.grid.y2 + kTickLength + kGap / 2 + kTickLabelSize;
  for (int xi = 0; xi < static_cast<int>(data.xValues.size()); ++xi) {
    const Box box = heatmapCellBox(layout, data, xi, 0);
    const double x = (box.x1 + box.x2) / 2;
    drawLine(canvas, {x, layout.grid.y2}, {x, layout.grid.y2 + kTickLength}, kInk, kAxisWidth);
    canvas.text({x, xLabelY}, data.xValues[static_cast<std::size_t>(xi)],
                {kTickLabelSize, TextAnchor::Middle});
  }
  canvas.text({(layout.grid.x1 + layout.grid.x2) / 2, xLabelY + kGap + kLabelSize}, data.xName,
              {kLabelSize, TextAnchor::Middle});
  for (int yi = 0; yi < static_cast<int>(data.yValues.size()); ++yi) {
    const Box box = heatmapCellBox(layout, data, 0, yi);
    const double y = (box.y1 + box.y2) / 2;
    drawLine(canvas, {layout.grid.x1 - kTickLength, y}, {layout.grid.x1, y}, kInk, kAxisWidth);
    canvas.text({layout.grid.x1 - kTickLength - kGap / 2, y + kTickLabelSize * 0.35},
                data.yValues[static_cast<std::size_t>(yi)], {kTickLabelSize, TextAnchor::End});
  }
  canvas.text({kGap + kLabelSize, (layout.grid.y1 + layout.grid.y2) / 2}, data.yName,
              {kLabelSize, TextAnchor::Middle, true});

  // Colour bar: the scale in steps, its ticks and values on the right.
  const Box& bar = layout.colourBar;
  const double stepHeight = (bar.y2 - bar.y1) / kColourSteps;
  for (int i = 0; i < kColourSteps; ++i) {
    const double y2 = bar.y2 - i * stepHeight;
    // Each step overlaps the next a little, so that no seam shows between them.
    canvas.fillPolygon(corners({bar.x1, y2 - stepHeight - 0.5, bar.x2, y2}),
                       viridis((i + 0.5) / kColourSteps), 1);
  }
  canvas.polyline(outline(bar), kInk, kAxisWidth);
  const std::vector<std::string> tickTexts = labels(layout.ticks);
  for (std::size_t i = 0; i < layout.ticks.size(); ++i) {
    const double y = bar.y2 - heatmapScalePosition(layout, layout.ticks[i]) * (bar.y2 - bar.y1);
    drawLine(canvas, {bar.x2, y}, {bar.x2 + kTickLength, y}, kInk, kAxisWidth);
    canvas.text({bar.x2 + kTickLength + kGap / 2, y + kTickLabelSize * 0.35}, tickTexts[i], tick);
  }
}

}  // namespace quillmere
