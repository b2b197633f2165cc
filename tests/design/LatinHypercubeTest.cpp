// Latin hypercube samples: one point per stratum and dimension, reproducible from the seed.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "design/LatinHypercube.h"

namespace quillmere {
namespace {

struct Size {
  std::size_t points;
  std::size_t dimensions;
};

// With n points, each dimension of [0, 1) is cut into n equal strata, and x falls in stratum
// floor(x × n). With 4 points, 0.586 gives 2.34 and so stratum 2.
TEST(LatinHypercubeTest, EveryStratumOfEveryDimensionHeldOnce) {
  // Covers a single point, fewer points than dimensions, and a large design.
  for (const Size size : {Size{1, 1}, Size{2, 3}, Size{7, 2}, Size{10, 5}, Size{1000, 4}}) {
    for (const std::uint64_t seed : {0u, 1u, 20240611u}) {
      const DesignPoints design = latinHypercube(size.points, size.dimensions, seed);
      ASSERT_EQ(design.rows(), size.points);
      ASSERT_EQ(design.dimensions(), size.dimensions);
      for (std::size_t d = 0; d < size.dimensions; ++d) {
        std::vector<int> held(size.points, 0);
        for (std::size_t j = 0; j < size.points; ++j) {
          const double x = design.at(j, d);
          // These bounds are asserted, not just expected, because x picks an index below: 1.0
          // would land one past the end of held.
          ASSERT_GE(x, 0.0);
          ASSERT_LT(x, 1.0);
          ++held[static_cast<std::size_t>(std::floor(x * static_cast<double>(size.points)))];
        }
        for (std::size_t s = 0; s < size.points; ++s) {
          EXPECT_EQ(held[s], 1) << size.points << " points, dimension " << d << ", stratum " << s
                                << ", seed " << seed;
        }
      }
    }
  }
}

// Computed independently from the documented draw order (strata shuffled, then positions,
// dimension by dimension) with a separate SplitMix64.
TEST(LatinHypercubeTest, PointsOfSeed42) {
  // Rows are points and columns are dimensions. The first column falls in strata 2, 0, 3, 1 and
  // the second in 2, 3, 1, 0, so each column holds every stratum once.
  const std::array<std::array<double, 2>, 4> expected{{{0.5860476791309094, 0.5512254579496939},
                                                       {0.009507542135061553, 0.873247296448673},
                                                       {0.9670570191366331, 0.37834902908053736},
                                                       {0.30460129842804606, 0.13000332490081004}}};
  const DesignPoints design = latinHypercube(4, 2, 42);
  for (std::size_t j = 0; j < 4; ++j) {
    // Exact equality on doubles is meant: a change in the order of the draws or in the arithmetic
    // should show up here.
    for (std::size_t d = 0; d < 2; ++d) EXPECT_EQ(design.at(j, d), expected[j][d]);
  }
}

TEST(LatinHypercubeTest, SameSeedSamePointsOtherSeedOtherPoints) {
  const DesignPoints first = latinHypercube(20, 3, 7);
  const DesignPoints again = latinHypercube(20, 3, 7);
  const DesignPoints other = latinHypercube(20, 3, 8);
  std::size_t differing = 0;
  for (std::size_t j = 0; j < 20; ++j) {
    for (std::size_t d = 0; d < 3; ++d) {
      EXPECT_EQ(first.at(j, d), again.at(j, d));
      // The comparison adds 1 for each coordinate that differs between the seeds.
      differing += first.at(j, d) != other.at(j, d);
    }
  }
  // 20 points × 3 dimensions = 60, so every coordinate must change with the seed, not just some.
  EXPECT_EQ(differing, 60u);
}

TEST(LatinHypercubeTest, RejectsAnEmptyDesign) {
  // Each zero is tried with the other size valid, so both need their own rejection.
  EXPECT_THROW(latinHypercube(0, 3, 1), std::invalid_argument);
  EXPECT_THROW(latinHypercube(3, 0, 1), std::invalid_argument);
}

}  // namespace
}  // namespace quillmere
