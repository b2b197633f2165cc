// Welch's and the paired t test, sharing the step from a difference and its standard error
// to interval, t and p.
#include "analysis/MeanTests.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "analysis/StudentT.h"

namespace quillmere {

namespace {

// Both tests reduce their samples to a difference, its standard error and its degrees of freedom,
// and compare turns those three into the result. Each test returns none for a sample of fewer than
// two values before calling it, because sd() gives 0 there and would pass for a sample without
// spread. Welch's test works from moments already gathered; the paired test gathers its own from
// the differences of the pairs.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

MeanComparison compare(double difference, double standardError, double degrees) {
  // Handled apart because 0 / 0 would make t NaN, and because Welch's degrees are NaN here, which
  // would turn the quantile and p into NaN too.
  if (standardError == 0.0) {
    const bool same = difference == 0.0;
    const double t = same ? 0.0 : std::copysign(kInfinity, difference);
    return {difference, {difference, difference}, t, degrees, same ? 1.0 : 0.0};
  }
  const double half = studentTQuantile(0.975, degrees) * standardError;
  const double t = difference / standardError;
  return {difference,
          {difference - half, difference + half},
          t,
          degrees,
          studentTTwoSidedP(t, degrees)};
}

}  // namespace

std::optional<MeanComparison> welchTest(const RunningMoments& x, const RunningMoments& y) {
  if (x.count() < 2 || y.count() < 2) return std::nullopt;
  const auto nx = static_cast<double>(x.count());
  const auto ny = static_cast<double>(y.count());
  const double vx = x.sd() * x.sd() / nx;  // the variance of each mean
  const double vy = y.sd() * y.sd() / ny;
  const double variance = vx + vy;  // of the difference
  // With five values in each sample and vx = vy = 1 this is 4 / (1/4 + 1/4) = 8.
  const double degrees = variance == 0.0
                             ? std::numeric_limits<double>::quiet_NaN()
                             : variance * variance / (vx * vx / (nx - 1) + vy * vy / (ny - 1));
  return compare(x.mean() - y.mean(), std::sqrt(variance), degrees);
}

std::optional<MeanComparison> pairedTest(std::span<const double> x, std::span<const double> y) {
  if (x.size() != y.size()) {
    throw std::invalid_argument("pairedTest: the samples differ in size");
  }
  if (x.size() < 2) return std::nullopt;
  RunningMoments differences;
  for (std::size_t r = 0; r < x.size(); ++r) differences.add(x[r] - y[r]);
  const auto n = static_cast<double>(x.size());
  return compare(differences.mean(), differences.sd() / std::sqrt(n), n - 1);
}

}  // namespace quillmere
