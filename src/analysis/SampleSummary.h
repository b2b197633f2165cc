// Descriptive statistics of one sample: size, mean, standard deviation and five-number summary.
#pragma once

#include <cstddef>
#include <limits>
#include <span>

namespace quillmere {

// Quartiles and median interpolate linearly between order statistics (Hyndman and Fan's
// type 7, numpy's default): the quantile p of sorted x_0..x_{n-1} is at position h = (n-1)p,
// x_floor(h) + (h - floor(h)) (x_floor(h)+1 - x_floor(h)).
struct SampleSummary {
  static constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

  std::size_t n = 0;
  double mean = kNone;  // NaN when n = 0, as are the order statistics below
  double sd = 0.0;      // with n - 1 in the denominator; 0 for n < 2
  double min = kNone;
  double lowerQuartile = kNone;
  double median = kNone;
  double upperQuartile = kNone;
  double max = kNone;
};

// The type 7 quantile p (0 <= p <= 1) of a sorted, non-empty sample.
double quantile(std::span<const double> sorted, double p);

// The values must be finite: NaN has no place in an order.
// Throws std::invalid_argument otherwise.
SampleSummary summarise(std::span<const double> values);

}  // namespace quillmere
