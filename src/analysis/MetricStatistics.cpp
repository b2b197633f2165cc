// The statistics of each kind of run metric from the analysis library's pieces.
#include "analysis/MetricStatistics.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/RunningMoments.h"
#include "analysis/SampleSummary.h"

namespace quillmere {

namespace {

// Turns a metric's value in each run into the statistics its kind calls for, then picks from them
// the numbers a figure draws. Absent and non-finite values are stripped first, and the kind
// decides whether n counts the values left or every run. Statistics that do not apply stay empty.
// shownEstimate builds on this: it tests one optional and reads others that were set together with
// it, so it needs the same kind the statistics were made with.
std::vector<double> present(std::span<const std::optional<double>> values) {
  std::vector<double> numbers;
  for (const std::optional<double>& value : values) {
    if (value && std::isfinite(*value)) numbers.push_back(*value);
  }
  return numbers;
}

void addQuartiles(MetricStatistics& statistics, const SampleSummary& sample) {
  statistics.lowerQuartile = sample.lowerQuartile;
  statistics.median = sample.median;
  statistics.upperQuartile = sample.upperQuartile;
}

// Needs n set beforehand, as it is the denominator. Without runs the count is still stored, but
// share and interval stay empty together, which lets shownEstimate test the share alone.
void addShare(MetricStatistics& statistics, std::size_t count) {
  statistics.count = count;
  if (statistics.n == 0) return;
  statistics.share = static_cast<double>(count) / static_cast<double>(statistics.n);
  statistics.interval = wilsonInterval({count, statistics.n});
}

}  // namespace

MetricStatistics metricStatistics(MetricKind kind, Bounds bounds,
                                  std::span<const std::optional<double>> values) {
  const std::vector<double> numbers = present(values);
  MetricStatistics statistics;
  statistics.missing = values.size() - numbers.size();
  switch (kind) {
    case MetricKind::Indicator:
      statistics.n = numbers.size();
      // Only a value of exactly 1.0 counts as holding; another finite value still adds to n and so
      // lowers the share.
      addShare(statistics, static_cast<std::size_t>(std::ranges::count(numbers, 1.0)));
      break;
    case MetricKind::Generation:
      // Not reaching the generation is itself an outcome, so every run is in the denominator. The
      // values 40, none, 60 and NaN give n = 4, missing = 1, count = 2 and share 0.5, with
      // quartiles from 40 and 60 alone.
      statistics.n = values.size();
      statistics.missing = static_cast<std::size_t>(std::ranges::count_if(
          values,
          [](const std::optional<double>& value) { return value && !std::isfinite(*value); }));
      addShare(statistics, numbers.size());
      if (!numbers.empty()) addQuartiles(statistics, summarise(numbers));
      break;
    case MetricKind::Mean:
    case MetricKind::StandardDeviation:
    case MetricKind::Proportion: {
      statistics.n = numbers.size();
      if (numbers.empty()) break;
      const SampleSummary sample = summarise(numbers);
      statistics.mean = sample.mean;
      // summarise reports 0 for a single value, which would read as a measured lack of spread, so
      // the field stays empty.
      if (sample.n > 1) statistics.sd = sample.sd;
      addQuartiles(statistics, sample);
      statistics.interval = meanInterval(RunningMoments(numbers), bounds);
      break;
    }
  }
  return statistics;
}

std::optional<ShownEstimate> shownEstimate(MetricKind kind, const MetricStatistics& statistics) {
  switch (kind) {
    case MetricKind::Indicator:
      if (!statistics.share) return std::nullopt;
      return ShownEstimate{*statistics.share, statistics.interval->low, statistics.interval->high,
                           statistics.n};
    case MetricKind::Generation:
      if (!statistics.median) return std::nullopt;
      // The interval held for a generation is that of its share, so the quartiles serve as the
      // bars, and count, not n, is the number of runs behind them.
      return ShownEstimate{*statistics.median, *statistics.lowerQuartile, *statistics.upperQuartile,
                           *statistics.count};
    case MetricKind::Mean:
    case MetricKind::StandardDeviation:
    case MetricKind::Proportion:
      // Finite values can still be too far apart for their mean to be one.
      if (!statistics.mean || !std::isfinite(*statistics.mean)) return std::nullopt;
      // Without an interval both ends fall on the mean, giving a bar of no length.
      if (!statistics.interval) {
        return ShownEstimate{*statistics.mean, *statistics.mean, *statistics.mean, statistics.n};
      }
      return ShownEstimate{*statistics.mean, statistics.interval->low, statistics.interval->high,
                           statistics.n};
  }
  return std::nullopt;
}

std::string_view centreName(MetricKind kind) {
  switch (kind) {
    case MetricKind::Indicator:
      return "proportion of runs";
    case MetricKind::Generation:
      return "median of the runs that reached it";
    default:
      return "mean over runs";
  }
}

std::string_view intervalName(MetricKind kind) {
  switch (kind) {
    case MetricKind::Indicator:
      return "95 % Wilson score intervals";
    case MetricKind::Generation:
      return "quartiles of the runs that reached it";
    default:
      return "95 % confidence intervals of the mean (Student's t, cut at the metric's bounds)";
  }
}

}  // namespace quillmere
