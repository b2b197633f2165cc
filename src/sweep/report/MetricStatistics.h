// What a summary shows of one run metric over a point's done runs, chosen by the metric's
// kind: for a value of each run (a mean, a spread, a part of a whole) its mean, spread,
// quartiles and the t interval kept inside the metric's bounds; for an indicator the runs it
// holds for, their share and its Wilson interval; for a generation the runs that reached it,
// their share with its Wilson interval, and the quartiles of the generations reached.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "analysis/Intervals.h"
#include "sweep/execute/MetricTable.h"

namespace quillmere {

struct MetricStatistics {
  std::size_t n = 0;  // runs with a value; for a generation, every run
  // Runs whose value is NULL or not finite, left out of every statistic; for a generation,
  // where NULL means not reached, only those not finite.
  std::size_t missing = 0;
  std::optional<double> mean;
  std::optional<double> sd;  // for two runs and more
  std::optional<double> lowerQuartile;
  std::optional<double> median;
  std::optional<double> upperQuartile;
  std::optional<std::size_t> count;  // runs the indicator holds for, or that reached the generation
  std::optional<double> share;       // count / n
  std::optional<Interval> interval;  // 95 %, of the mean or of the share
};

// `values`: the metric in each done run, nothing where the run has no value (or, for a
// generation, did not reach it). Values that are not finite count as none.
MetricStatistics metricStatistics(const RunMetric& metric, std::span<const MetricValue> values);

}  // namespace quillmere
