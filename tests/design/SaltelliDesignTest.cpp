// Saltelli's design: A, B and A_B^(i) cut from the Sobol' sequence, in the documented order.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <stdexcept>
#include <vector>

#include "design/SaltelliDesign.h"
#include "design/SobolSequence.h"

namespace quillmere {
namespace {

using Row = std::array<double, 3>;

// Six-dimensional Sobol' points 1 .. 3 are (0.5 x6), (0.75, 0.25, 0.25, 0.25, 0.75, 0.75) and
// (0.25, 0.75, 0.75, 0.75, 0.25, 0.25).
TEST(SaltelliDesignTest, RowsOfThreeParametersFromTheSequence) {
  const SaltelliDesign design(3, 3);
  // A block is five rows, A, B, then the three crossed rows, so base row j starts at row 5 j.
  const std::array<Row, 15> expected{{
      // Base row 0: A, B and every A_B^(i) at the centre.
      {0.5, 0.5, 0.5},
      {0.5, 0.5, 0.5},
      {0.5, 0.5, 0.5},
      {0.5, 0.5, 0.5},
      {0.5, 0.5, 0.5},
      {0.75, 0.25, 0.25},  // A_1
      {0.25, 0.75, 0.75},  // B_1
      {0.25, 0.25, 0.25},  // A_B^(1)_1
      {0.75, 0.75, 0.25},  // A_B^(2)_1
      {0.75, 0.25, 0.75},  // A_B^(3)_1
      {0.25, 0.75, 0.75},  // A_2
      {0.75, 0.25, 0.25},  // B_2
      {0.75, 0.75, 0.75},
      {0.25, 0.25, 0.75},
      {0.25, 0.75, 0.25},
  }};
  ASSERT_EQ(design.points().rows(), expected.size());
  ASSERT_EQ(design.points().dimensions(), 3u);
  for (std::size_t r = 0; r < expected.size(); ++r) {
    for (std::size_t i = 0; i < 3; ++i) {
      // Exact equality holds because the coordinates are quarters and halves, which a double
      // represents without rounding.
      EXPECT_EQ(design.points().at(r, i), expected[r][i]) << "row " << r << " column " << i;
    }
  }
}

TEST(SaltelliDesignTest, EveryBlockIsASobolPointSplitAndCrossed) {
  const std::size_t k = 5;
  const std::size_t n = 16;
  const SaltelliDesign design(k, n);
  const SaltelliLayout& layout = design.layout();
  const DesignPoints& points = design.points();
  // One point of 2k coordinates supplies a whole base row: the first k are A's and the last k are
  // B's. Two separate k-dimensional sequences would not give these values.
  const DesignPoints sobol = SobolSequence(2 * k).take(n);
  ASSERT_EQ(points.rows(), n * (k + 2));
  for (std::size_t j = 0; j < n; ++j) {
    for (std::size_t c = 0; c < k; ++c) {
      EXPECT_EQ(points.at(layout.rowOfA(j), c), sobol.at(j, c));
      EXPECT_EQ(points.at(layout.rowOfB(j), c), sobol.at(j, k + c));
      for (std::size_t i = 0; i < k; ++i) {
        // Only column i comes from B: with k = 5 and i = 2, column 2 reads Sobol' coordinate 7 and
        // the others keep A's coordinate c.
        EXPECT_EQ(points.at(layout.rowOfAB(j, i), c), sobol.at(j, c == i ? k + c : c));
      }
    }
  }
}

TEST(SaltelliDesignTest, LayoutPlacesEachBaseRowInOneBlock) {
  const SaltelliLayout layout{3, 10};
  // Three factors make blocks of 3 + 2 rows, so ten base rows need 50 runs and base row 2 starts
  // at row 10.
  EXPECT_EQ(layout.runs(), 50u);
  EXPECT_EQ(layout.rowOfA(2), 10u);
  EXPECT_EQ(layout.rowOfB(2), 11u);
  EXPECT_EQ(layout.rowOfAB(2, 0), 12u);
  EXPECT_EQ(layout.rowOfAB(2, 2), 14u);
  EXPECT_EQ(layout.rowOfA(3), 15u);
}

// A_j and every A_B^(i)_j share a seed; B_j and A_B^(seed)_j share the other of the base row.
TEST(SaltelliDesignTest, ASeedBlockAddsARunWithAsValuesAndBsSeed) {
  const SaltelliDesign design(2, 3, true);
  const SaltelliLayout& layout = design.layout();
  // The seed counts as a third factor in the layout, although the points keep two parameter
  // columns. Blocks grow to five rows, which puts the seed's run of base row 1 at 5 + 2 + 2 = 9.
  EXPECT_EQ(layout.factors(), 3u);
  EXPECT_EQ(layout.runs(), 15u);
  EXPECT_EQ(layout.rowOfAB(1, 2), 9u);
  // Base row j owns seed rows 2 j and 2 j + 1. In block 1 the five runs read 2, 3, 2, 2, 3: B and
  // the last run take the second one.
  const std::size_t seedRows[] = {0, 1, 0, 0, 1, 2, 3, 2, 2, 3, 4, 5, 4, 4, 5};
  for (std::size_t run = 0; run < layout.runs(); ++run) {
    EXPECT_EQ(layout.seedRowOf(run), seedRows[run]) << run;
  }
  for (std::size_t j = 0; j < 3; ++j) {
    for (std::size_t c = 0; c < 2; ++c) {
      // The seed's run repeats A's parameter values, so its output can differ from A's only
      // through the seed.
      EXPECT_EQ(design.points().at(layout.rowOfAB(j, 2), c),
                design.points().at(layout.rowOfA(j), c));
    }
  }
  const SaltelliLayout without{2, 3};
  for (std::size_t run = 0; run < without.runs(); ++run) {
    // Without the seed block a base row has four runs, and B, at position 1, alone takes the odd
    // seed row: run 5 gives 2 * 1 + 1 = 3.
    EXPECT_EQ(without.seedRowOf(run), 2 * (run / 4) + (run % 4 == 1 ? 1 : 0)) << run;
  }
}

TEST(SaltelliDesignTest, RejectsSizesOutsideTheSequence) {
  EXPECT_THROW(SaltelliDesign(0, 8), std::invalid_argument);
  // A design needs two Sobol' coordinates per parameter: 33 parameters would take 66 and are
  // refused, while 32 take 64 and are accepted below, even with a single base row.
  EXPECT_THROW(SaltelliDesign(33, 8), std::invalid_argument);
  EXPECT_THROW(SaltelliDesign(3, 0), std::invalid_argument);
  EXPECT_NO_THROW(SaltelliDesign(32, 1));
}

}  // namespace
}  // namespace quillmere
