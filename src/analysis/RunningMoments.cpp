// Welford's running mean and sum of squared deviations.
#include "analysis/RunningMoments.h"

#include <cmath>
#include <limits>

namespace quillmere {

// Folds values one by one into a count, a mean and squared deviations, so mean() and sd() can be
// read after any number of them.
RunningMoments::RunningMoments(std::span<const double> values) {
  for (const double value : values) add(value);
}

void RunningMoments::add(double value) {
  ++count_;
  const double delta = value - mean_;
  mean_ += delta / static_cast<double>(count_);
  // Must follow the mean's update: 2 then 4 adds 2 * (4 - 3) = 2.
  squaredDeviations_ += delta * (value - mean_);
}

double RunningMoments::mean() const {
  return count_ == 0 ? std::numeric_limits<double>::quiet_NaN() : mean_;
}

double RunningMoments::sd() const {
  if (count_ < 2) return 0.0;
  return std::sqrt(squaredDeviations_ / static_cast<double>(count_ - 1));
}

}  // namespace quillmere
