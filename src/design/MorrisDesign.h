// Morris's one-factor-at-a-time trajectories on a grid of p levels in [0,1]^k.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "design/DesignPoints.h"

namespace quillmere {

class SplitMix64;

// The move from one point of a trajectory to the next: one factor by +delta or -delta.
struct MorrisStep {
  std::size_t factor;
  int direction;  // +1 or -1
};

// r trajectories of k + 1 points on the grid {0, 1/(p-1), ..., 1} (p levels, default 4:
// {0, 1/3, 2/3, 1}). Each trajectory starts at a random grid point and moves every factor
// once, in random order, by delta = p / (2 (p - 1)) (p / 2 levels; 2/3 for p = 4): up from
// the lower p / 2 levels, down from the upper ones, so every point stays on the grid and
// every level is equally likely (Morris 1991; the trajectories are not Campolongo's
// spread-out selection). The grid includes its top edge, coordinate 1.
// Rows: trajectory by trajectory, k + 1 points each. Draws from SplitMix64(seed),
// trajectory by trajectory: the k start levels in factor order, then the order of the
// factors (k - 1 draws, see SplitMix64::shuffle).
class MorrisDesign {
 public:
  static constexpr std::size_t kDefaultLevels = 4;

  // Throws std::invalid_argument unless factors >= 1, trajectories >= 1 and levels is even
  // and at least 2.
  MorrisDesign(std::size_t factors, std::size_t trajectories, std::uint64_t seed,
               std::size_t levels = kDefaultLevels);

  std::size_t factors() const { return factors_; }
  std::size_t trajectories() const { return trajectories_; }
  std::size_t levels() const { return levels_; }
  double delta() const;

  const DesignPoints& points() const { return points_; }
  // Point 0 .. k of a trajectory.
  std::size_t rowOf(std::size_t trajectory, std::size_t point) const {
    return trajectory * (factors_ + 1) + point;
  }
  // The trajectory that row `row` of a design of `factors` factors belongs to.
  static std::size_t trajectoryOf(std::size_t row, std::size_t factors) {
    return row / (factors + 1);
  }
  // The move from point `step` to point `step + 1` of a trajectory.
  const MorrisStep& step(std::size_t trajectory, std::size_t step) const {
    return steps_[trajectory * factors_ + step];
  }

 private:
  // Draws trajectory t's start and order of factors, and writes its points and steps.
  void drawTrajectory(std::size_t t, SplitMix64& rng);

  std::size_t factors_;
  std::size_t trajectories_;
  std::size_t levels_;
  DesignPoints points_;
  std::vector<MorrisStep> steps_;
};

}  // namespace quillmere
