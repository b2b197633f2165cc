// What the plots of a sweep read from its database: cells of a heatmap, lines of a metric
// against a parameter with their intervals, series with their bands, quantiles or runs,
// positions on the simplex. The database's rows come from the store's PlotQuery.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "charts/plots/HeatmapPlot.h"
#include "charts/plots/LinePlot.h"
#include "charts/plots/PlotAxis.h"
#include "charts/plots/SeriesPlot.h"
#include "charts/plots/SimplexPlot.h"
#include "sweep/report/RequestError.h"
#include "sweep/store/PlotQuery.h"

namespace quillmere {

struct PlotRequest {
  std::string x;       // heatmap, line: the parameter along x, an option name such as "migration"
  std::string y;       // heatmap: the parameter along y
  std::string metric;  // heatmap, line: a run metric such as "punisher_share_mean" ('-' for '_')
  // As `--where` gives them: "game=punishment,property", read by readWhere.
  std::vector<std::string> where;
  bool windowMean = false;  // simplex: window means, not finals
  std::string colour{};     // line, simplex: a colour per value of this parameter
  std::string facet{};      // heatmap, line: a panel per value of this parameter
  SeriesShow show = SeriesShow::Mean;
  std::optional<double> above{};      // line: the proportion of runs whose metric exceeds this
  bool runs = false;                  // line: each run's value too
  std::optional<ValueRange> range{};  // heatmap, line: the scale's ends
};

// A sweep database opened for reading.
class SweepDatabase {
 public:
  // Throws StoreError when the file is missing or not a sweep database of this format.
  explicit SweepDatabase(const std::string& path);

  const std::vector<std::string>& swept() const { return swept_; }

  // Each throws RequestError for an unknown parameter or metric, a parameter that is
  // not swept, a --where that selects no finished run, a parameter left with several values
  // that the plot cannot show, or more panels or colours than can be read.
  HeatmapData heatmap(const PlotRequest& request) const;
  LineData line(const PlotRequest& request) const;
  SeriesData series(const PlotRequest& request) const;
  SimplexData simplex(const PlotRequest& request) const;

 private:
  struct Selection;
  Selection select(const PlotRequest& request) const;
  // Refuses when a swept parameter other than the shown ones takes several values.
  void requireOneValue(const Selection& selection, const std::vector<const Parameter*>& shown,
                       const std::string& plot, const std::string& ways) const;
  // The values of a parameter that a plot shows as colours or panels: at most `most`, or
  // a refusal saying that `limit` ("colours can be told apart").
  std::vector<Cell> shownValues(const Parameter& parameter, const Selection& selection,
                                const std::string& option, std::size_t most,
                                const std::string& limit) const;
  const Parameter& sweptParameter(const std::string& option, const std::string& name) const;

  std::string path_;
  PlotQuery query_;
  std::vector<std::string> swept_;
};

}  // namespace quillmere
