// A run metric at one point against a reference point: the difference of the means with its
// 95 % interval and Welch's t, or the paired t when replicate r of both points shares its
// seed (common random numbers); for an indicator or a generation reached, the difference of
// the shares of runs with Newcombe's interval and Fisher's exact p.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "analysis/Intervals.h"
#include "sweep/execute/MetricTable.h"

namespace quillmere {

// A done run's value of the metric, nothing where it has none.
struct ReplicateValue {
  std::int64_t replicate;
  std::int64_t seed;
  MetricValue value;
};

enum class ComparisonMethod { Welch, Paired, NewcombeFisher };

struct PointComparison {
  ComparisonMethod method = ComparisonMethod::Welch;
  std::size_t n = 0;  // runs counted at the point; pairs when paired
  std::size_t referenceN = 0;
  std::optional<double> estimate;  // the mean, or the share of runs
  std::optional<double> referenceEstimate;
  std::optional<double> difference;  // estimate - referenceEstimate
  std::optional<Interval> interval;  // 95 %
  std::optional<double> t;
  std::optional<double> degrees;
  std::optional<double> p;  // two-sided; Fisher's exact test for shares of runs
};

// Each point's runs in replicate order. Paired when the replicates with a value at both
// points all share their seeds, over those pairs alone; otherwise Welch's t over every value.
// Values that are not finite count as none.
PointComparison comparePoints(const RunMetric& metric, std::span<const ReplicateValue> point,
                              std::span<const ReplicateValue> reference);

}  // namespace quillmere
