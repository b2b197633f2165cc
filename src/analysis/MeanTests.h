// Tests of the difference of two means: Welch's t for independent samples, the paired t for
// samples whose r-th values belong together (replicates sharing their random numbers).
#pragma once

#include <optional>
#include <span>

#include "analysis/Intervals.h"
#include "analysis/RunningMoments.h"

namespace quillmere {

// With no spread in either sample the standard error is 0: the interval is the difference
// alone, and t = 0, p = 1 when the difference is 0, t = ±inf, p = 0 otherwise. Values that are
// not finite make the results NaN or infinite; drop them beforehand.
struct MeanComparison {
  double difference;  // mean of x minus mean of y
  Interval interval;  // 95 % confidence interval of the difference
  double t;
  double degrees;  // degrees of freedom
  double p;        // two-sided
};

// Welch's t: degrees of freedom by Welch-Satterthwaite (NaN when neither sample has spread).
// None when either sample has fewer than two values.
std::optional<MeanComparison> welchTest(const RunningMoments& x, const RunningMoments& y);

// The paired t on d_r = x_r - y_r with n - 1 degrees of freedom. None for fewer than two
// pairs; throws std::invalid_argument when the samples differ in size. A pair with a
// missing value must be dropped as a whole.
std::optional<MeanComparison> pairedTest(std::span<const double> x, std::span<const double> y);

}  // namespace quillmere
