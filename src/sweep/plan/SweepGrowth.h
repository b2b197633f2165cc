// An edited sweep file against the sweep a database holds: it may add replicates, add values
// to swept parameters or add samples to a sobol or morris design, and keep every done run as
// it is; anything that would change a done run is refused, naming what changed.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "sweep/plan/SweepPlan.h"

namespace quillmere {

class SweepGrowthError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// For each point of `held`, its number in `edited`. Throws SweepGrowthError.
std::vector<std::int32_t> grownPoints(const SweepPlan& held, const SweepPlan& edited);

}  // namespace quillmere
