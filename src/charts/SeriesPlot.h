// Strategy shares of a sweep over the generations: per point a panel with the mean over
// replicates of each share as a line and its 95 % band (small multiples).
#pragma once

#include <string>
#include <vector>

#include "charts/Canvas.h"
#include "charts/PlotStyle.h"

namespace quillmere {

// Per recorded generation: the mean over replicates and the band's ends.
struct SeriesBand {
  std::vector<double> mean;
  std::vector<double> low;
  std::vector<double> high;
};

struct SeriesPanel {
  std::string title;  // the point's varying parameters, e.g. "migration=0.1, conformism=2"
  int replicates = 0;
  std::vector<int> generations;
  SeriesBand grabber;
  SeriesBand sharer;
  SeriesBand punisher;
};

struct SeriesData {
  std::vector<SeriesPanel> panels;
  std::string selection;  // the --where filters, e.g. "game=property"; empty: all
};

struct SeriesLayout {
  int columns;
  int rows;
  std::vector<Box> frames;  // one per panel, row by row
  double firstGeneration;   // the x axis's ends, shared by all panels
  double lastGeneration;
  std::vector<double> generationTicks;
};

// Columns for a number of panels: a row of up to three, then a square-ish grid.
int seriesColumns(int panels);
// A column wide for one panel, a page wide for more; 5 cm per row.
PlotSize seriesDefaultSize(int panels);

SeriesLayout seriesLayout(const SeriesData& data, PlotSize size);
Point seriesPoint(const SeriesLayout& layout, const Box& frame, double generation, double share);

void drawSeries(Canvas& canvas, const SeriesData& data);

}  // namespace quillmere
