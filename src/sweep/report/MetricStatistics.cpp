// The statistics of each kind from the analysis library.
#include "sweep/report/MetricStatistics.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/RunningMoments.h"
#include "analysis/SampleSummary.h"

namespace quillmere {

namespace {

// The one filter for usable values: NULL, infinities and NaN are dropped, so the result may be
// shorter than the input or empty.
std::vector<double> present(std::span<const MetricValue> values) {
  std::vector<double> numbers;
  for (const MetricValue& value : values) {
    if (value && std::isfinite(*value)) numbers.push_back(*value);
  }
  return numbers;
}

void addQuartiles(MetricStatistics& statistics, const SampleSummary& sample) {
  statistics.lowerQuartile = sample.lowerQuartile;
  statistics.median = sample.median;
  statistics.upperQuartile = sample.upperQuartile;
}

void addShare(MetricStatistics& statistics, std::size_t count) {
  statistics.count = count;
  // Without runs the count stays 0 while share and interval stay unset, which avoids a division by
  // zero.
  if (statistics.n == 0) return;
  statistics.share = static_cast<double>(count) / static_cast<double>(statistics.n);
  statistics.interval = wilsonInterval({count, statistics.n});
}

}  // namespace

MetricStatistics metricStatistics(const RunMetric& metric, std::span<const MetricValue> values) {
  const std::vector<double> numbers = present(values);
  MetricStatistics statistics;
  statistics.missing = values.size() - numbers.size();
  switch (metric.kind) {
    case MetricKind::Indicator:
      statistics.n = numbers.size();
      // A run counts as a success only when its value is exactly 1.0; another finite value still
      // adds to n.
      addShare(statistics, static_cast<std::size_t>(std::ranges::count(numbers, 1.0)));
      break;
    case MetricKind::Generation:
      // NULL is an outcome here, so n takes in all runs. Of 10 runs with 6 finite values, 3 NULL
      // and 1 infinite, n is 10, missing 1, count 6 and share 0.6.
      statistics.n = values.size();
      statistics.missing = static_cast<std::size_t>(std::ranges::count_if(
          values, [](const MetricValue& value) { return value && !std::isfinite(*value); }));
      addShare(statistics, numbers.size());
      if (!numbers.empty()) addQuartiles(statistics, summarise(numbers));
      break;
    case MetricKind::Mean:
    case MetricKind::StandardDeviation:
    case MetricKind::Proportion: {
      statistics.n = numbers.size();
      // With no usable value only n and missing are filled, and summarise is not called on an
      // empty sample.
      if (numbers.empty()) break;
      const SampleSummary sample = summarise(numbers);
      statistics.mean = sample.mean;
      if (sample.n > 1) statistics.sd = sample.sd;
      addQuartiles(statistics, sample);
      statistics.interval =
          meanInterval(RunningMoments(numbers), Bounds{metric.bounds.low, metric.bounds.high});
      break;
    }
  }
  return statistics;
}

}  // namespace quillmere
