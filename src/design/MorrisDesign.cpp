// Morris trajectories: a random grid start, then each factor moved once by delta in random order.
#include "design/MorrisDesign.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <string>

#include "design/SplitMix64.h"

namespace quillmere {
namespace {

// Generates Morris trajectories as grid points plus a record of the single move between
// neighbouring points. The constructor passes one generator through the trajectories in turn, so a
// trajectory's draws depend on those before it. drawTrajectory works on integer levels and
// converts them to coordinates only on writing, so no rounding builds up along a path. Steps are
// appended in the order in which step() indexes them.
void checkArguments(std::size_t factors, std::size_t trajectories, std::size_t levels) {
  if (factors < 1) throw std::invalid_argument("Morris design: factors must be at least 1");
  if (trajectories < 1) {
    throw std::invalid_argument("Morris design: trajectories must be at least 1");
  }
  if (levels < 2 || levels % 2 != 0) {
    throw std::invalid_argument("Morris design: levels must be even and at least 2, got " +
                                std::to_string(levels));
  }
}

}  // namespace

MorrisDesign::MorrisDesign(std::size_t factors, std::size_t trajectories, std::uint64_t seed,
                           std::size_t levels)
    : factors_(factors),
      trajectories_(trajectories),
      levels_(levels),
      points_(trajectories * (factors + 1), factors) {
  checkArguments(factors, trajectories, levels);
  steps_.reserve(trajectories * factors);
  SplitMix64 rng(seed);
  for (std::size_t t = 0; t < trajectories; ++t) drawTrajectory(t, rng);
}

void MorrisDesign::drawTrajectory(std::size_t t, SplitMix64& rng) {
  // With 4 levels a step is 2 levels: 0 and 1 move up to 2 and 3, while 2 and 3 move down to 0 and
  // 1.
  const std::size_t stepLevels = levels_ / 2;
  const auto coordinate = [top = static_cast<double>(levels_ - 1)](std::size_t level) {
    return static_cast<double>(level) / top;
  };
  std::vector<std::size_t> level(factors_);
  // The start levels are drawn before the shuffle; swapping the two changes the design a seed
  // gives.
  for (auto& l : level) l = rng.nextBelow(levels_);
  std::vector<std::size_t> order(factors_);
  std::iota(order.begin(), order.end(), std::size_t{0});
  rng.shuffle(order);

  for (std::size_t i = 0; i < factors_; ++i) points_.at(rowOf(t, 0), i) = coordinate(level[i]);
  for (std::size_t s = 0; s < factors_; ++s) {
    const std::size_t factor = order[s];
    const int direction = level[factor] < stepLevels ? 1 : -1;
    // The levels are unsigned: subtracting only from a level of at least stepLevels keeps them
    // from wrapping.
    level[factor] = direction > 0 ? level[factor] + stepLevels : level[factor] - stepLevels;
    steps_.push_back({factor, direction});
    const auto previous = points_.row(rowOf(t, s));
    const auto current = points_.row(rowOf(t, s + 1));
    // Copying the previous point keeps the other coordinates bit-identical, so an output change
    // belongs to this factor alone.
    std::ranges::copy(previous, current.begin());
    current[factor] = coordinate(level[factor]);
  }
}

double MorrisDesign::delta() const {
  return static_cast<double>(levels_) / (2.0 * static_cast<double>(levels_ - 1));
}

}  // namespace quillmere
