// What the plots of a sweep read from its database: cells of a heatmap, mean series with
// their bands, positions on the simplex. The database's rows come from the store's PlotQuery.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "charts/HeatmapPlot.h"
#include "charts/SeriesPlot.h"
#include "charts/SimplexPlot.h"
#include "sweep/store/PlotQuery.h"

namespace quillmere {

// A request that the database cannot answer; the message names the option and the problem.
class PlotRequestError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PlotRequest {
  std::string x;       // heatmap: parameter along x, an option name such as "migration"
  std::string y;       // heatmap: parameter along y
  std::string metric;  // heatmap: a run metric such as "punisher_share_mean" ('-' for '_' too)
  std::vector<std::pair<std::string, std::string>> where;  // name, value
  bool windowMean = false;                                 // simplex: window means, not finals
};

// The series plot draws one panel per point up to this many; more are refused.
inline constexpr int kMaxSeriesPanels = 12;

// A sweep database opened for reading.
class SweepDatabase {
 public:
  // Throws StoreError when the file is missing or not a sweep database of this format.
  explicit SweepDatabase(const std::string& path);

  const std::vector<std::string>& swept() const { return swept_; }

  // Each throws PlotRequestError for an unknown parameter or metric, a parameter that is
  // not swept, a --where that selects no finished run, or too many points.
  HeatmapData heatmap(const PlotRequest& request) const;
  SeriesData series(const PlotRequest& request) const;
  SimplexData simplex(const PlotRequest& request) const;

 private:
  struct Selection;
  Selection select(const PlotRequest& request) const;

  PlotQuery query_;
  std::vector<std::string> swept_;
};

}  // namespace quillmere
