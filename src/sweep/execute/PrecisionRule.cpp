/*
 * Decides how many replicates a point needs before one metric's interval is narrow enough. A
 * parsed target names the metric, the half-width and the cap; pointProgress then walks the rounds
 * from the first count, measuring each with halfWidthOf and sizing the next with nextReplicates.
 * Nothing is remembered between calls, so the same done runs give the same answer.
 */
#include "sweep/execute/PrecisionRule.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "analysis/MetricStatistics.h"
#include "run/ShownValue.h"

namespace quillmere {

namespace {

// The wider side of the metric's interval around its centre on these runs.
std::optional<double> halfWidthOf(const RunMetric& metric, std::span<const MetricValue> values) {
  const MetricStatistics s = metricStatistics(metric.kind, metric.bounds, values);
  // The interval need not be symmetric: with centre 0.9 and interval 0.7 to 0.96 the result is
  // 0.2, the lower side.
  const std::optional<double> centre = s.share ? s.share : s.mean;
  if (!s.interval || !centre) return std::nullopt;
  return std::max(*centre - s.interval->low, s.interval->high - *centre);
}

}  // namespace

PrecisionTarget PrecisionTarget::parse(std::string_view text, std::int32_t maxReplicates) {
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) {
    throw std::invalid_argument(quotedValue(text) +
                                " is not METRIC=HALF_WIDTH, e.g. punisher_leads=0.05");
  }
  PrecisionTarget target;
  target.maxReplicates = maxReplicates;
  target.metric = findMetric(text.substr(0, equals));
  if (!target.metric) throw std::invalid_argument(unknownMetric(text.substr(0, equals)));
  if (target.metric->kind == MetricKind::Generation) {
    throw std::invalid_argument(std::string(target.metric->name) +
                                " is a generation, summed up by its quartiles, which have no "
                                "half-width: give a mean or a share of runs");
  }
  const std::string number(text.substr(equals + 1));
  std::size_t used = 0;
  try {
    // stod throws invalid_argument for no number and out_of_range for one too large; both are
    // logic errors and end in the message below.
    target.halfWidth = std::stod(number, &used);
  } catch (const std::logic_error&) {
    used = 0;
  }
  // The whole text must be consumed, so "0.05x" is refused with 4 of 5 characters used. The
  // negated comparison also catches NaN, and isfinite catches "inf", both of which stod accepts.
  if (used == 0 || used != number.size() || !(target.halfWidth > 0) ||
      !std::isfinite(target.halfWidth)) {
    throw std::invalid_argument("the half-width " + quotedValue(number) +
                                " is not a positive number");
  }
  return target;
}

std::int32_t nextReplicates(std::int32_t n, std::optional<double> halfWidth,
                            const PrecisionTarget& target) {
  // Doubling in 64 bits cannot overflow. Without an interval to judge by, doubling is the whole
  // rule.
  std::int64_t wanted = 2 * std::int64_t{n};
  if (halfWidth) {
    const double ratio = *halfWidth / target.halfWidth;
    // With n = 20 and target 0.05, a half-width of 0.06 gives 20 * 1.44 = 28.8, so 29 runs; 0.1
    // would ask for 80 and is held to 40.
    wanted = std::min(wanted, static_cast<std::int64_t>(std::ceil(n * ratio * ratio)));
  }
  // At least one more run keeps the loop in pointProgress moving; the cap is applied last and so
  // wins over this.
  wanted = std::max(wanted, std::int64_t{n} + 1);
  return static_cast<std::int32_t>(std::min<std::int64_t>(wanted, target.maxReplicates));
}

PointProgress pointProgress(const PrecisionTarget& target, std::int32_t first,
                            std::span<const ReplicateDone> replicates) {
  PointProgress progress;
  progress.replicates = std::min(first, target.maxReplicates);
  std::vector<MetricValue> values;
  for (;;) {
    values.clear();
    for (std::int32_t r = 0; r < progress.replicates; ++r) {
      const ReplicateDone& replicate = replicates[static_cast<std::size_t>(r)];
      // One gap among the first replicates stops the replay, even if later ones are done. The
      // half-width then still holds the previous step's value.
      if (!replicate.done) {
        progress.state = PointProgress::State::Waiting;
        return progress;
      }
      values.push_back(replicate.value);
    }
    progress.halfWidth = halfWidthOf(*target.metric, values);
    // Tested before the cap, so a point that reaches the target with its last allowed replicate
    // counts as Within.
    if (progress.halfWidth && *progress.halfWidth <= target.halfWidth) {
      progress.state = PointProgress::State::Within;
      return progress;
    }
    if (progress.replicates >= target.maxReplicates) {
      progress.state = PointProgress::State::AtCap;
      return progress;
    }
    progress.replicates = nextReplicates(progress.replicates, progress.halfWidth, target);
  }
}

}  // namespace quillmere
