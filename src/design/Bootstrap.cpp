// Percentile intervals of bootstrap estimates.
#include "design/Bootstrap.h"

#include <algorithm>
#include <cmath>

namespace quillmere {

namespace {

// Percentile q of sorted values, linear between order statistics: position q (n - 1).
double percentile(const std::vector<double>& sorted, double q) {
  const double position = q * static_cast<double>(sorted.size() - 1);
  const auto below = static_cast<std::size_t>(position);
  if (below + 1 == sorted.size()) return sorted[below];
  const double fraction = position - static_cast<double>(below);
  return sorted[below] + fraction * (sorted[below + 1] - sorted[below]);
}

}  // namespace

std::optional<BootstrapInterval> percentileInterval(std::vector<double>& estimates) {
  if (!std::ranges::all_of(estimates, [](double e) { return std::isfinite(e); })) {
    return std::nullopt;
  }
  std::ranges::sort(estimates);
  return BootstrapInterval{percentile(estimates, 0.025), percentile(estimates, 0.975)};
}

}  // namespace quillmere
