// Latin hypercube samples on [0,1)^k, reproducible from a seed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "design/DesignPoints.h"

namespace quillmere {

// `points` points in `dimensions` dimensions: each dimension's N strata [s/N, (s+1)/N) hold
// one point each, the strata of different dimensions matched by independent random
// permutations, each point uniform within its stratum. Draws from SplitMix64(seed),
// dimension by dimension: the permutation of the strata over the points (N - 1 draws, see
// SplitMix64::shuffle), then the positions within the strata of points 0 .. N - 1.
// Throws std::invalid_argument when points or dimensions is 0.
DesignPoints latinHypercube(std::size_t points, std::size_t dimensions, std::uint64_t seed);

}  // namespace quillmere
