// Heatmap of a sweep: a cell per point of two parameters, coloured by what the statistics of
// the metric's kind give over the point's runs (a share of runs, a mean or a median); one
// panel per value of a facet, all on one colour scale with one colour bar; cells without runs
// are marked, and cells may show their value and count.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "charts/canvas/Canvas.h"
#include "charts/canvas/TextMeasure.h"
#include "charts/plots/PlotAxis.h"
#include "charts/plots/PlotFigure.h"
#include "charts/plots/PlotPage.h"
#include "charts/plots/PlotStyle.h"

namespace quillmere {

struct HeatmapCell {
  int runs = 0;  // the finished runs the centre stands on; 0: none, the cell is crossed
  double centre = 0;
  int missing = 0;  // finished runs it does not stand on: no value, or a generation not reached
};

struct HeatmapPanel {
  std::string title;               // the facet's value, e.g. "game=property"; empty: no facet
  std::vector<HeatmapCell> cells;  // row by row from the first y value: [yi * x count + xi]
};

struct HeatmapData {
  std::string xTitle;  // the parameter along x in words, e.g. "migration rate"
  std::string yTitle;
  std::string meaning;               // the metric in words, for the title and the colour bar
  std::string centreName;            // what a cell shows, e.g. "mean over runs"
  std::vector<std::string> xValues;  // ascending; a game's in the sweep file's order
  std::vector<std::string> yValues;
  bool xEven = true;  // the values are evenly spaced, so equal cells are to scale
  bool yEven = true;
  std::vector<HeatmapPanel> panels;
  std::optional<ValueRange> range;  // the colour scale's ends; else round ticks around the cells
  bool annotate = false;            // each cell shows its value and its number of runs
  std::string selection;            // the --where filters, e.g. "game=property"; empty: all

  const HeatmapCell& cell(std::size_t panel, int xi, int yi) const {
    return panels[panel]
        .cells[static_cast<std::size_t>(yi) * xValues.size() + static_cast<std::size_t>(xi)];
  }
};

struct HeatmapLayout {
  PageLayout page;
  std::vector<Box> grids;  // one per panel: its cells; the first y value at the bottom
  Box colourBar;           // low value at the bottom
  PlotAxis scale;          // the colour scale
  std::vector<std::string> barTitleLines;  // the metric in words beside the bar
  int xLabelStep = 1;  // every xLabelStep-th value is labelled, so that the labels stay apart
  int yLabelStep = 1;
};

// Default height for a column-wide figure of one row of panels.
inline constexpr double kHeatmapHeightCm = 7;

PlotSize heatmapDefaultSize(const HeatmapData& data);
HeatmapLayout heatmapLayout(const HeatmapData& data, PlotSize size, const TextMeasure& measure);
Box heatmapCellBox(const HeatmapLayout& layout, const HeatmapData& data, std::size_t panel, int xi,
                   int yi);
// The title names the metric and the axes in words; the caption gives the selection, what a
// cell shows and the runs per cell ("10" or "3 to 10"), notes cells without runs and counts
// runs without a value.
std::string heatmapTitle(const HeatmapData& data);
std::string heatmapCaption(const HeatmapData& data);

void drawHeatmap(Canvas& canvas, const HeatmapData& data, const TextMeasure& measure);
PlotFigure heatmapFigure(HeatmapData data, const TextMeasure& measure);

}  // namespace quillmere
