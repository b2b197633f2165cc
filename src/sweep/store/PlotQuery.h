// The plots' questions to a sweep database, each over the points a selection keeps, answered
// as plain rows. Column names come from the parameter and metric tables; values are bound.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "run/ParameterTable.h"
#include "sweep/execute/MetricTable.h"
#include "sweep/store/Cell.h"
#include "sweep/store/Connection.h"

namespace quillmere {

class PlotQuery {
 public:
  // Keeps the points whose every named parameter has the value.
  using Selection = std::vector<std::pair<const Parameter*, ParameterValue>>;

  // A point's place on a heatmap and its done runs' mean of a metric.
  struct PointMean {
    Cell x, y;
    std::int64_t runs;     // done runs with a finite value of the metric
    double mean;           // of those values; 0 without such runs
    std::int64_t missing;  // done runs whose value is NULL or infinite
  };
  struct PointValues {
    std::int64_t point;
    std::vector<Cell> values;  // of the parameters asked for, in their order
  };
  struct SeriesShares {
    std::int64_t point, run;
    std::int32_t generation;
    double grabber, sharer, punisher;
  };

  // Refuses what ResultStore::openForReading refuses.
  explicit PlotQuery(const std::string& path);
  ~PlotQuery();

  // The swept option names, in the sweep file's order.
  std::vector<std::string> swept() const;

  std::int64_t doneRuns(const Selection& selection) const;
  // The parameter's distinct values among the kept points, ascending.
  std::vector<Cell> values(const Parameter& parameter, const Selection& selection) const;
  // Per kept point with done runs, its values of x and y and its done runs' mean of the
  // metric.
  std::vector<PointMean> means(const Parameter& x, const Parameter& y, const RunMetric& metric,
                               const Selection& selection) const;
  // The kept points with a done run, in order, with their values of the parameters.
  std::vector<PointValues> pointsWithDoneRuns(const std::vector<const Parameter*>& parameters,
                                              const Selection& selection) const;
  // The shares of the done runs of the kept points, in run and generation order.
  void readSeries(const Selection& selection,
                  const std::function<void(const SeriesShares&)>& take) const;
  // Per done run of the kept points, in run order, its values of the three metrics.
  std::vector<std::array<MetricValue, 3>> metricsOfDoneRuns(
      const std::array<const RunMetric*, 3>& metrics, const Selection& selection) const;

 private:
  std::unique_ptr<Connection> db_;
};

}  // namespace quillmere
