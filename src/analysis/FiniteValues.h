// Separates finite values from NaN and infinities, which a sample's statistics count apart.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace quillmere {

struct FiniteValues {
  std::vector<double> values;      // the finite ones, in their order
  std::size_t nonFiniteCount = 0;  // NaN, +inf and -inf
};

FiniteValues finiteValues(std::span<const double> values);

}  // namespace quillmere
