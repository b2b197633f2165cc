// Where a precision run stands: each point's progress under the rule, from the runs the
// database has done, and the runs of the next round.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sweep/execute/PrecisionRule.h"
#include "sweep/plan/SweepPlan.h"
#include "sweep/store/ResultStore.h"

namespace quillmere {

struct PrecisionRounds {
  std::vector<PointProgress> points;
  std::vector<std::int64_t> runsToDo;  // in run order: what the waiting points asked for

  // `plan` numbers the runs with target.maxReplicates replicates; `first` is the sweep
  // file's own replicates.
  static PrecisionRounds read(const SweepPlan& plan, std::int32_t first,
                              const PrecisionTarget& target, ResultStore& store);

  // The points within the target, those stopped at the cap and the runs in all, in a line.
  std::string outcome(const PrecisionTarget& target) const;
};

}  // namespace quillmere
