// How long a plan's runs take on this machine, from short timed runs of a few points spread
// over the plan: the cheapest point alone misjudges a sweep whose points differ in cost.
#pragma once

#include <chrono>
#include <cstddef>

#include "sweep/plan/SweepPlan.h"

namespace quillmere {

struct TrialTiming {
  double secondsPerUnit = 0.0;  // per member, generation and game, on one thread
  std::size_t points = 0;       // trial runs made
};

// Up to `most` points evenly spread over the plan (the first and the last among them), each
// run for up to 200 generations or `budget`, whichever ends first, but at least one
// generation. A trial plays at most 20 games per generation and scales to the point's games,
// so that even a huge number of games keeps the trial short.
TrialTiming timeTrials(const SweepPlan& plan, std::chrono::duration<double> budget,
                       std::size_t most = 8);

// Members times generations times games per generation of one run of the point.
double workUnits(const RunParameters& parameters);

}  // namespace quillmere
