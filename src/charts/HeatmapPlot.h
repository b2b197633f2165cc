// Heatmap of a sweep: a cell per point of two parameters, coloured by a metric's mean over
// the point's replicates, with a colour bar; cells without runs are marked.
#pragma once

#include <string>
#include <vector>

#include "charts/Canvas.h"
#include "charts/PlotStyle.h"

namespace quillmere {

struct HeatmapCell {
  int replicates = 0;  // finished runs with a finite value; 0: none, the cell is crossed
  double mean = 0;
  int missing = 0;  // finished runs without a finite value
};

struct HeatmapData {
  std::string xName;
  std::string yName;
  std::string metric;
  std::vector<std::string> xValues;  // in ascending order
  std::vector<std::string> yValues;
  std::vector<HeatmapCell> cells;  // row by row from the first y value: [yi * x count + xi]
  std::string selection;           // the --where filters, e.g. "game=property"; empty: all

  const HeatmapCell& cell(int xi, int yi) const {
    return cells[static_cast<std::size_t>(yi) * xValues.size() + static_cast<std::size_t>(xi)];
  }
};

struct HeatmapLayout {
  Box grid;       // all cells; the first y value at the bottom
  Box colourBar;  // low value at the bottom
  double low;     // the colour scale's ends: the outer ticks
  double high;
  std::vector<double> ticks;
};

// Default height for a column-wide figure.
inline constexpr double kHeatmapHeightCm = 7;

HeatmapLayout heatmapLayout(const HeatmapData& data, PlotSize size);
Box heatmapCellBox(const HeatmapLayout& layout, const HeatmapData& data, int xi, int yi);
// Position of a value along the colour scale, 0 at the low end.
double heatmapScalePosition(const HeatmapLayout& layout, double value);
// The title names the metric; the caption gives the selection, the replicates per cell
// ("10" or "3 to 10"), notes cells without runs and counts runs without a value.
std::string heatmapTitle(const HeatmapData& data);
std::string heatmapCaption(const HeatmapData& data);

void drawHeatmap(Canvas& canvas, const HeatmapData& data);

}  // namespace quillmere
