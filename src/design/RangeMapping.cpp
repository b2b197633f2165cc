// Unit coordinates to continuous and to integer parameter ranges.
#include "design/RangeMapping.h"

#include <algorithm>
#include <cmath>

namespace quillmere {

double mapToRange(double u, double lo, double hi) { return lo + u * (hi - lo); }

std::int64_t mapToIntegers(double u, std::int64_t lo, std::int64_t hi) {
  // The offset from lo is floored apart from lo, so a large lo costs no precision.
  const double count = static_cast<double>(hi - lo) + 1;
  const auto offset = static_cast<std::int64_t>(std::floor(u * count));
  return std::min(lo + offset, hi);
}

}  // namespace quillmere
