// Count, mean and sample standard deviation, gathered one value at a time.
#pragma once

#include <cstddef>
#include <span>

namespace quillmere {

// Welford's update: no sum of squares, so values far from zero keep their spread's digits.
class RunningMoments {
 public:
  RunningMoments() = default;
  explicit RunningMoments(std::span<const double> values);

  void add(double value);

  std::size_t count() const { return count_; }
  double mean() const;  // NaN without values
  double sd() const;    // with n - 1 in the denominator; 0 for fewer than two values

 private:
  std::size_t count_ = 0;
  double mean_ = 0.0;
  double squaredDeviations_ = 0.0;
};

}  // namespace quillmere
