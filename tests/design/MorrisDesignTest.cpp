// Morris trajectories: on the grid, one factor moved by exactly delta per step, from the seed.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "design/MorrisDesign.h"

namespace quillmere {
namespace {

// Builds small Morris designs and checks their rows against the steps said to join them. With k
// factors and r trajectories there are r (k + 1) rows, and step s of trajectory t leads from
// rowOf(t, s) to rowOf(t, s + 1). The step's factor and direction must explain the whole
// difference between those two rows. levelOf turns coordinates back into whole grid levels, so
// that moves can be compared as integers.
struct Case {
  std::size_t factors;
  std::size_t trajectories;
  std::size_t levels;
};

// The grid level of a coordinate, failing the test when it is off the grid.
long levelOf(double x, std::size_t levels) {
  // The levels split 0 .. 1 into levels - 1 equal gaps: with 4 levels, x = 2/3 scales to 2. The
  // count is unsigned, so 0 would wrap around here.
  const double scaled = x * static_cast<double>(levels - 1);
  const double level = std::round(scaled);
  EXPECT_NEAR(scaled, level, 1e-12) << x << " is off the grid of " << levels << " levels";
  EXPECT_GE(level, 0.0);
  EXPECT_LE(level, static_cast<double>(levels - 1));
  return static_cast<long>(level);
}

TEST(MorrisDesignTest, EachStepMovesOneFactorByDeltaOnTheGrid) {
  for (const Case c : {Case{1, 5, 4}, Case{4, 10, 4}, Case{6, 20, 6}, Case{3, 8, 2}}) {
    const MorrisDesign design(c.factors, c.trajectories, 11, c.levels);
    const DesignPoints& points = design.points();
    ASSERT_EQ(points.rows(), c.trajectories * (c.factors + 1));
    // A move spans half the levels: 2 of 4, 3 of 6, 1 of 2.
    const long stepLevels = static_cast<long>(c.levels / 2);
    for (std::size_t t = 0; t < c.trajectories; ++t) {
      std::vector<int> moves(c.factors, 0);
      for (std::size_t s = 0; s < c.factors; ++s) {
        const auto before = points.row(design.rowOf(t, s));
        const auto after = points.row(design.rowOf(t, s + 1));
        const MorrisStep& step = design.step(t, s);
        ++moves[step.factor];
        for (std::size_t i = 0; i < c.factors; ++i) {
          const long change = levelOf(after[i], c.levels) - levelOf(before[i], c.levels);
          if (i == step.factor) {
            EXPECT_EQ(change, step.direction * stepLevels);
            EXPECT_NEAR(after[i] - before[i], step.direction * design.delta(), 1e-12);
          } else {
            // Compared exactly, since an unmoved coordinate must be the same double in both rows;
            // a rounding difference would be a second factor moving.
            EXPECT_EQ(after[i], before[i]);
          }
        }
      }
      // Counts of one everywhere mean the k steps visit the k factors once each, in whatever
      // order.
      EXPECT_EQ(moves, std::vector<int>(c.factors, 1)) << "trajectory " << t;
    }
  }
}

TEST(MorrisDesignTest, DeltaIsHalfTheLevelsOverLevelsLessOne) {
  // Leaving out the fourth argument gives 4 levels, so 2 / 3; 6 levels give 3 / 5 and 2 levels
  // give 1 / 1.
  EXPECT_DOUBLE_EQ(MorrisDesign(2, 1, 0).delta(), 2.0 / 3.0);
  EXPECT_DOUBLE_EQ(MorrisDesign(2, 1, 0, 6).delta(), 0.6);
  EXPECT_DOUBLE_EQ(MorrisDesign(2, 1, 0, 2).delta(), 1.0);
  EXPECT_EQ(MorrisDesign(2, 1, 0).levels(), 4u);
}

// Computed independently from the documented draw order with a separate SplitMix64: start
// levels (3, 0, 2) then factors 1, 2, 0; start levels (1, 2, 2) then factors 0, 1, 2.
TEST(MorrisDesignTest, TrajectoriesOfSeed7) {
  // Rows 0 to 3 are the first trajectory and rows 4 to 7 the second; no step joins row 3 to row 4.
  const std::array<std::array<int, 3>, 8> levels{
      {{3, 0, 2}, {3, 2, 2}, {3, 2, 0}, {1, 2, 0}, {1, 2, 2}, {3, 2, 2}, {3, 0, 2}, {3, 0, 0}}};
  const std::array<MorrisStep, 6> steps{{{1, 1}, {2, -1}, {0, -1}, {0, 1}, {1, -1}, {2, -1}}};
  const MorrisDesign design(3, 2, 7);
  for (std::size_t r = 0; r < levels.size(); ++r) {
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(design.points().at(r, i), levels[r][i] / 3.0) << "row " << r;
    }
  }
  for (std::size_t s = 0; s < steps.size(); ++s) {
    // Three steps make a trajectory, so s = 4 is step 1 of trajectory 1: factor 1 goes down, from
    // level 2 in row 5 to level 0 in row 6.
    EXPECT_EQ(design.step(s / 3, s % 3).factor, steps[s].factor);
    EXPECT_EQ(design.step(s / 3, s % 3).direction, steps[s].direction);
  }
}

TEST(MorrisDesignTest, SameSeedSameTrajectoriesOtherSeedOthers) {
  const MorrisDesign first(5, 10, 3);
  const MorrisDesign again(5, 10, 3);
  const MorrisDesign other(5, 10, 4);
  std::size_t differing = 0;
  for (std::size_t r = 0; r < first.points().rows(); ++r) {
    for (std::size_t i = 0; i < 5; ++i) {
      EXPECT_EQ(first.points().at(r, i), again.points().at(r, i));
      differing += first.points().at(r, i) != other.points().at(r, i);
    }
  }
  // One difference is enough, because on a grid of 4 levels two seeds can agree in many
  // coordinates by chance.
  EXPECT_GT(differing, 0u);
}

TEST(MorrisDesignTest, RejectsEmptyDesignsAndOddLevels) {
  EXPECT_THROW(MorrisDesign(0, 5, 1), std::invalid_argument);
  EXPECT_THROW(MorrisDesign(3, 0, 1), std::invalid_argument);
  EXPECT_THROW(MorrisDesign(3, 5, 1, 5), std::invalid_argument);
  // Zero is even, so a parity check alone would let it through.
  EXPECT_THROW(MorrisDesign(3, 5, 1, 0), std::invalid_argument);
}

}  // namespace
}  // namespace quillmere
