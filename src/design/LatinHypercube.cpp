// Latin hypercube sampling: one shuffled stratum per point and dimension, a uniform place in it.
#include "design/LatinHypercube.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>
#include <vector>

#include "design/SplitMix64.h"

namespace quillmere {

DesignPoints latinHypercube(std::size_t points, std::size_t dimensions, std::uint64_t seed) {
  if (points < 1 || dimensions < 1) {
    throw std::invalid_argument("Latin hypercube: points and dimensions must be at least 1");
  }
  // (s + u) / N rounds to 1 for the top stratum when u is within an ulp of 1.
  const double belowOne = std::nextafter(1.0, 0.0);
  const double n = static_cast<double>(points);
  SplitMix64 rng(seed);
  DesignPoints design(points, dimensions);
  std::vector<std::size_t> strata(points);
  for (std::size_t d = 0; d < dimensions; ++d) {
    std::iota(strata.begin(), strata.end(), std::size_t{0});
    rng.shuffle(strata);
    for (std::size_t j = 0; j < points; ++j) {
      design.at(j, d) = std::min((static_cast<double>(strata[j]) + rng.nextUnit()) / n, belowOne);
    }
  }
  return design;
}

}  // namespace quillmere
