// Confidence intervals of a mean, a proportion and a difference of proportions.
#include "analysis/Intervals.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "analysis/StudentT.h"

namespace quillmere {

namespace {

constexpr double kNormal975 = 1.959963984540054;  // the standard normal's 0.975 quantile

// An end counts as cut only if clamping changed it: [-0.02, 0.3] within [0, 1] becomes [0, 0.3]
// with cutLow set, while an end exactly on a bound is not flagged. The bounds must be in order, as
// std::clamp requires.
Interval clamped(Interval interval, Bounds bounds) {
  const double low = std::clamp(interval.low, bounds.low, bounds.high);
  const double high = std::clamp(interval.high, bounds.low, bounds.high);
  return {low, high, low != interval.low, high != interval.high};
}

}  // namespace

std::optional<Interval> meanInterval(const RunningMoments& moments, std::optional<Bounds> bounds) {
  // Checked here as well as in the overload, because the quantile is computed first and one value
  // leaves no degrees of freedom.
  if (moments.count() < 2) return std::nullopt;
  return meanInterval(moments, studentTQuantile(0.975, static_cast<double>(moments.count() - 1)),
                      bounds);
}

std::optional<Interval> meanInterval(const RunningMoments& moments, double t975,
                                     std::optional<Bounds> bounds) {
  if (moments.count() < 2) return std::nullopt;
  const auto n = static_cast<double>(moments.count());
  // The half-width is t times the standard error, so it is 0 when all values are equal.
  const double half = t975 * moments.sd() / std::sqrt(n);
  const Interval interval{moments.mean() - half, moments.mean() + half};
  return bounds ? clamped(interval, *bounds) : interval;
}

std::optional<Interval> wilsonInterval(Proportion proportion) {
  const auto [x, n] = proportion;
  if (x > n) throw std::invalid_argument("wilsonInterval: more successes than trials");
  // This has to come before the division by the number of trials below.
  if (n == 0) return std::nullopt;
  const auto trials = static_cast<double>(n);
  const double p = static_cast<double>(x) / trials;
  const double z2 = kNormal975 * kNormal975;
  // The centre is pulled from p towards one half, less so as trials grow. For 8 of 10 it is about
  // 0.717 instead of 0.8, and the half-width of 0.227 gives roughly [0.490, 0.943].
  const double centre = (p + z2 / (2 * trials)) / (1 + z2 / trials);
  const double half =
      kNormal975 / (1 + z2 / trials) * std::sqrt(p * (1 - p) / trials + z2 / (4 * trials * trials));
  // At 0 and n successes the ends are 0 and 1 exactly; rounding must not push them outside.
  return Interval{x == 0 ? 0.0 : centre - half, x == n ? 1.0 : centre + half};
}

std::optional<Interval> newcombeInterval(Proportion first, Proportion second) {
  const auto wilson1 = wilsonInterval(first);
  const auto wilson2 = wilsonInterval(second);
  if (!wilson1 || !wilson2) return std::nullopt;
  const double p1 = static_cast<double>(first.successes) / static_cast<double>(first.trials);
  const double p2 = static_cast<double>(second.successes) / static_cast<double>(second.trials);
  const double difference = p1 - p2;
  // The lower end combines the first proportion's distance down with the second's distance up, the
  // worst case for the difference, and the upper end does the reverse. For 8 of 10 against 5 of 10
  // the difference is 0.3 and the interval about [-0.107, 0.600], not symmetric around it.
  return Interval{difference - std::hypot(p1 - wilson1->low, wilson2->high - p2),
                  difference + std::hypot(wilson1->high - p1, p2 - wilson2->low)};
}

}  // namespace quillmere
