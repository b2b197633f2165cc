// 95 % confidence intervals: of a mean (Student's t), of a proportion (Wilson's score) and of
// the difference of two proportions (Newcombe's hybrid score, his method 10).
#pragma once

#include <cstddef>
#include <optional>

#include "analysis/Bounds.h"
#include "analysis/RunningMoments.h"

namespace quillmere {

struct Interval {
  double low;
  double high;
  bool cutLow = false;   // low was raised to the lower bound
  bool cutHigh = false;  // high was lowered to the upper bound
};

// x successes in n trials.
struct Proportion {
  std::size_t successes;
  std::size_t trials;
};

// mean ± t(0.975, n - 1) sd / sqrt(n); none for fewer than two values. With bounds, each end
// is clamped into them and the cut reported.
std::optional<Interval> meanInterval(const RunningMoments& moments,
                                     std::optional<Bounds> bounds = std::nullopt);
// The same with t(0.975, n - 1) given, for many samples of few sizes: finding t takes a
// tenth of a millisecond.
std::optional<Interval> meanInterval(const RunningMoments& moments, double t975,
                                     std::optional<Bounds> bounds);

// Wilson's score interval, inside [0, 1] also at 0 and n successes; none for 0 trials.
// Throws std::invalid_argument when successes exceed trials.
std::optional<Interval> wilsonInterval(Proportion proportion);

// Newcombe's hybrid score interval for p1 - p2 from the two Wilson intervals; none when
// either has 0 trials.
std::optional<Interval> newcombeInterval(Proportion first, Proportion second);

}  // namespace quillmere
