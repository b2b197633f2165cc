// The one rule for a run metric's statistics over replicates, chosen by the metric's kind:
// for a value of each run (a mean, a spread, a part of a whole) its mean, spread, quartiles
// and the t interval cut at the metric's bounds; for an indicator the runs it holds for,
// their share and its Wilson interval; for a generation the runs that reached it, their share
// with its Wilson interval, and the quartiles of the generations reached. Summaries, plots,
// comparisons and the Python binding all read it from here.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "analysis/Intervals.h"
#include "analysis/MetricKind.h"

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

// `values`: the metric in each run, nothing where the run has no value (or, for a
// generation, did not reach it). Values that are not finite count as none.
MetricStatistics metricStatistics(MetricKind kind, Bounds bounds,
                                  std::span<const std::optional<double>> values);

// What a figure draws of the statistics: a share of runs with its Wilson interval, a mean
// with its t interval (the mean alone for a single run), or for a generation the median of
// the runs that reached it between their quartiles. None when nothing can be drawn.
struct ShownEstimate {
  double centre;
  double low;
  double high;
  std::size_t runs;  // the runs it stands on
};
std::optional<ShownEstimate> shownEstimate(MetricKind kind, const MetricStatistics& statistics);

// The words a figure's caption gives for the centre and the bars of each kind.
std::string_view centreName(MetricKind kind);
std::string_view intervalName(MetricKind kind);

}  // namespace quillmere
