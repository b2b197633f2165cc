// The plots' questions to a sweep database, each over the points a selection keeps, answered
// as plain rows. Column names come from the parameter and metric tables; values are bound.
#pragma once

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
  // Keeps the points whose every named parameter has one of its values.
  using Selection = std::vector<std::pair<const Parameter*, std::vector<ParameterValue>>>;

  struct PointValues {
    std::int64_t point;
    std::vector<Cell> values;  // of the parameters asked for, in their order
  };
  struct SeriesShares {
    std::int64_t point, run;
    std::int32_t generation;
    double grabber, sharer, punisher;
  };
  struct RunMetrics {
    std::int64_t point, run;
    std::vector<MetricValue> values;  // of the metrics asked for, in their order
  };

  // Refuses what ResultStore::openForReading refuses.
  explicit PlotQuery(const std::string& path);
  ~PlotQuery();

  // The swept option names, in the sweep file's order.
  std::vector<std::string> swept() const;
  // The sweep file the database was made from, as it was read.
  std::string sweepFile() const;
  // The number of generations of every run.
  std::int32_t generations() const;

  std::int64_t doneRuns(const Selection& selection) const;
  // The parameter's distinct values among the kept points: numbers ascending, games in the
  // order the sweep file gives them.
  std::vector<Cell> values(const Parameter& parameter, const Selection& selection) const;
  // The kept points, in order, with their values of the parameters: all of them, or
  // those with a done run.
  std::vector<PointValues> points(const std::vector<const Parameter*>& parameters,
                                  const Selection& selection) const;
  std::vector<PointValues> pointsWithDoneRuns(const std::vector<const Parameter*>& parameters,
                                              const Selection& selection) const;
  // The shares of the done runs of the kept points, in run and generation order.
  void readSeries(const Selection& selection,
                  const std::function<void(const SeriesShares&)>& take) const;
  // Per done run of the kept points, in run order, its point and its values of the metrics.
  std::vector<RunMetrics> metricsOfDoneRuns(const std::vector<const RunMetric*>& metrics,
                                            const Selection& selection) const;

 private:
  std::vector<PointValues> pointRows(const std::vector<const Parameter*>& parameters,
                                     const Selection& selection, const std::string& which) const;

  std::unique_ptr<Connection> db_;
};

}  // namespace quillmere
