// What the designs' bootstraps share: their settings and the percentile interval of the
// resampled estimates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace quillmere {

// The 2.5th and 97.5th percentiles of a bootstrap's estimates.
struct BootstrapInterval {
  double lower;
  double upper;
};

struct BootstrapSettings {
  std::size_t resamples = 1000;
  std::uint64_t seed = 1;
};

// The 2.5th to the 97.5th percentile of the estimates, interpolated between order statistics
// as numpy's default does (position q (n - 1)); none when an estimate is not finite. Sorts
// the estimates.
std::optional<BootstrapInterval> percentileInterval(std::vector<double>& estimates);

}  // namespace quillmere
