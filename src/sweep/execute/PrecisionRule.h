// Replicates to a stated precision: a point gets more replicates, in rounds, until the 95 %
// interval of one run metric (the interval its kind gives it everywhere else) reaches at most
// a half-width on each side of its centre, or until the point has the most replicates allowed.
//
// The rule for a point is replayed from its done runs alone: it starts at the sweep file's
// replicates; while those are all done and the interval is too wide it asks for more, judging
// each step only by replicates 0 .. n-1. A point's replicate r has the same seed whatever the
// round, so a run killed and resumed, or run on any number of cores, ends with the same runs.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "sweep/execute/MetricTable.h"

namespace quillmere {

struct PrecisionTarget {
  const RunMetric* metric = nullptr;
  double halfWidth = 0.0;
  std::int32_t maxReplicates = 0;

  // "METRIC=HALF_WIDTH". Throws std::invalid_argument with the problem, for a metric that is
  // not known, one that is a generation (it has quartiles, not an interval of its mean), or a
  // half-width that is not a positive number.
  static PrecisionTarget parse(std::string_view text, std::int32_t maxReplicates);
};

// One replicate of a point as the database has it.
struct ReplicateDone {
  bool done = false;
  MetricValue value;  // the metric, when done and the run has one
};

struct PointProgress {
  enum class State {
    Waiting,  // replicates the rule asked for are not done yet
    Within,   // the interval is within the target
    AtCap,    // the point has the most replicates allowed, and is not within the target
  };
  State state = State::Waiting;
  std::int32_t replicates = 0;  // those the rule asks for so far
  // The wider side of the interval at the last step whose runs were all done; nothing before
  // one, or when its runs give no interval.
  std::optional<double> halfWidth;
};

// `replicates[r]` is replicate r of the point, for r below the target's maxReplicates;
// `first` is the sweep file's replicates.
PointProgress pointProgress(const PrecisionTarget& target, std::int32_t first,
                            std::span<const ReplicateDone> replicates);

// After an interval with half-width `halfWidth` on `n` runs: the replicates of the next round.
// The half-width falls about as 1/sqrt(n), so n (halfWidth/target)^2 runs should reach the
// target; a round at most doubles n, so that a noisy first estimate does not overshoot far.
std::int32_t nextReplicates(std::int32_t n, std::optional<double> halfWidth,
                            const PrecisionTarget& target);

}  // namespace quillmere
