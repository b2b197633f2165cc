/*
 * Works out from the stored results which points of a sweep still need replicates to reach the
 * wanted precision, and sums up how it ended. Reading lays the done runs out by point and
 * replicate, lets the precision rule judge each point, and lists the missing runs of those still
 * waiting. Since it starts from the database each time, it has to be read again after a round's
 * results are written.
 */
#include "sweep/runner/PrecisionRounds.h"

#include <algorithm>

#include "sweep/plan/NumberText.h"

namespace quillmere {

PrecisionRounds PrecisionRounds::read(const SweepPlan& plan, std::int32_t first,
                                      const PrecisionTarget& target, ResultStore& store) {
  const std::size_t metric = metricIndex(*target.metric);
  // Each replicate starts as not done, with room for plan.replicates of them per point; the stored
  // point and replicate numbers index this table directly.
  std::vector<std::vector<ReplicateDone>> replicates(
      plan.points.size(), std::vector<ReplicateDone>(static_cast<std::size_t>(plan.replicates)));
  store.readDoneRuns([&](const ResultStore::DoneRun& run) {
    replicates[static_cast<std::size_t>(run.point)][static_cast<std::size_t>(run.replicate)] = {
        true, run.metrics[metric]};
  });
  PrecisionRounds rounds;
  for (std::size_t point = 0; point < plan.points.size(); ++point) {
    const PointProgress progress = pointProgress(target, first, replicates[point]);
    rounds.points.push_back(progress);
    if (progress.state != PointProgress::State::Waiting) continue;
    // Looks at all replicates asked for so far, so one missing in the middle is run too. With 20
    // replicates per point, replicate 4 of point 3 is run 3 * 20 + 4 = 64.
    for (std::int32_t r = 0; r < progress.replicates; ++r) {
      if (!replicates[point][static_cast<std::size_t>(r)].done) {
        rounds.runsToDo.push_back(static_cast<std::int64_t>(point) * plan.replicates + r);
      }
    }
  }
  return rounds;
}

std::string PrecisionRounds::outcome(const PrecisionTarget& target) const {
  std::int64_t within = 0, atCap = 0, runs = 0;
  double widest = 0.0;
  bool noInterval = false;
  for (const PointProgress& point : points) {
    runs += point.replicates;
    if (point.state == PointProgress::State::Within) ++within;
    // The widest interval is sought only among the points stopped at the cap.
    if (point.state != PointProgress::State::AtCap) continue;
    ++atCap;
    if (point.halfWidth) {
      widest = std::max(widest, *point.halfWidth);
    } else {
      noInterval = true;
    }
  }
  const std::string name(target.metric->name);
  std::string line = numberText(within) + " of " +
                     numberText(static_cast<std::int64_t>(points.size())) + " points have " + name +
                     " within ±" + numberText(target.halfWidth);
  if (atCap > 0) {
    line += "; " + numberText(atCap) + " stopped at " +
            numberText(std::int64_t{target.maxReplicates}) + " replicates, " +
            (noInterval ? std::string("some without an interval")
                        : "the widest at ±" + numberText(widest));
  }
  return line + "; " + numberText(runs) + " runs in all";
}

}  // namespace quillmere
