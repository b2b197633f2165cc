// Descriptive statistics of a sample, the order statistics from a sorted copy.
#include "analysis/SampleSummary.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "analysis/RunningMoments.h"

namespace quillmere {

// Mean and deviation come from RunningMoments, the order statistics from one sorted copy that
// summarise reads through quantile. A position between two values blends them: for 10, 20, 30, 40
// and p = 0.25 it is 0.75, which gives 17.5. An empty sample must not reach quantile, since size()
// - 1 would wrap around.
double quantile(std::span<const double> sorted, double p) {
  const double position = static_cast<double>(sorted.size() - 1) * p;
  const auto below = static_cast<std::size_t>(std::floor(position));
  // At p = 1, or with a single value, there is no upper neighbour to blend with.
  if (below + 1 >= sorted.size()) return sorted.back();
  const double fraction = position - static_cast<double>(below);
  return sorted[below] + fraction * (sorted[below + 1] - sorted[below]);
}

SampleSummary summarise(std::span<const double> values) {
  if (!std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); })) {
    throw std::invalid_argument("summarise: the sample holds a value that is not finite");
  }
  const RunningMoments moments(values);
  SampleSummary summary{.n = values.size(), .mean = moments.mean(), .sd = moments.sd()};
  if (values.empty()) return summary;
  std::vector<double> sorted(values.begin(), values.end());
  std::sort(sorted.begin(), sorted.end());
  summary.min = sorted.front();
  summary.lowerQuartile = quantile(sorted, 0.25);
  summary.median = quantile(sorted, 0.5);
  summary.upperQuartile = quantile(sorted, 0.75);
  summary.max = sorted.back();
  return summary;
}

}  // namespace quillmere
