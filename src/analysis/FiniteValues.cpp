// Separates finite values from non-finite ones.
#include "analysis/FiniteValues.h"

#include <cmath>

namespace quillmere {

FiniteValues finiteValues(std::span<const double> values) {
  FiniteValues split;
  split.values.reserve(values.size());
  for (const double value : values) {
    if (std::isfinite(value)) {
      split.values.push_back(value);
    } else {
      ++split.nonFiniteCount;
    }
  }
  return split;
}

}  // namespace quillmere
