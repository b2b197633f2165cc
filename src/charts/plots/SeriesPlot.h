// Strategy shares of a sweep over the generations, a panel per point (small multiples):
// the mean over replicates with its 95 % band, every run as a thin line, or the median
// with the bands between quantiles; the record window shaded.
#pragma once

#include <array>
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

enum class SeriesShow { Mean, Runs, Quantiles };

struct SeriesBand {
  std::vector<double> low;
  std::vector<double> high;
};

// One strategy's share per generation of the panel: its line (mean or median) and the
// bands around it, widest first.
struct StrategySeries {
  std::vector<double> centre;
  std::vector<SeriesBand> bands;
};

// One run's shares, strategy by strategy, at its generations.
struct SeriesRun {
  std::vector<int> generations;
  std::array<std::vector<double>, 3> shares;  // by Strategy
};

// Every run as a line shows at most this many per panel, the first ones: enough to show
// states the runs split into, few enough to see single lines.
inline constexpr int kMaxRunLines = 50;

struct SeriesPanel {
  std::string title;  // the point's varying parameters, e.g. "migration=0.1, conformism=2"
  int replicates = 0;
  std::vector<int> generations;
  std::array<StrategySeries, 3> strategies;  // by Strategy
  std::vector<SeriesRun> runs;               // with SeriesShow::Runs, at most kMaxRunLines
};

struct GenerationRange {
  int from;
  int to;  // past the last
};

struct SeriesData {
  std::vector<SeriesPanel> panels;
  SeriesShow show = SeriesShow::Mean;
  int generations = 0;                    // the runs' length, where the axis ends; 0: unknown
  std::optional<GenerationRange> window;  // the generations the run metrics average over
  std::string selection;                  // the --where filters, e.g. "game=property"
};

struct SeriesLayout {
  PageLayout page;
  std::vector<Box> frames;  // one per panel, row by row
  PlotAxis generations;     // shared by all panels
  PlotAxis shares;
  int titleLines = 1;  // the panels' titles wrap onto as many
};

// A column wide for one panel, a page wide for more; 5 cm per row, at most a page high.
PlotSize seriesDefaultSize(int panels);

SeriesLayout seriesLayout(const SeriesData& data, PlotSize size, const TextMeasure& measure);
Point seriesPoint(const SeriesLayout& layout, const Box& frame, double generation, double share);
std::string seriesCaption(const SeriesData& data);

void drawSeries(Canvas& canvas, const SeriesData& data, const TextMeasure& measure);
PlotFigure seriesFigure(SeriesData data, const TextMeasure& measure);

}  // namespace quillmere
