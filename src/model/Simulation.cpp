// Set-up of a run's groups and the per-generation sequence of the engine.
#include "model/Simulation.h"

#include <cassert>

#include "model/Migration.h"
#include "model/Torus.h"

namespace quillmere {

// Draws a random strategy for each member, places the groups on a grid, then advances them one
// generation per call; all draws come from the caller's generator, so the order of groups, members
// and phases shapes the results.
Simulation::Simulation(const ModelParameters& parameters, Random& rng)
    : parameters_(parameters), groups_(std::make_unique<GroupArray>()) {
  const ModelParameters& p = parameters_;
  assert(p.nGroups >= 1 && p.nGroups <= kMaxGroups);
  // The upper bound keeps the member loop within `buffer`, which has kMaxGroupSize entries.
  assert(p.groupSize >= 2 && p.groupSize <= kMaxGroupSize && p.groupSize % 2 == 0);
  const std::int32_t side = gridSide(p.nGroups);
  for (std::int32_t i = 0; i < p.nGroups; ++i) {
    CGroup& group = (*groups_)[i];
    CAgent buffer[kMaxGroupSize];
    for (std::int32_t j = 0; j < p.groupSize; ++j) {
      buffer[j].id = j;
      buffer[j].strategy = rng.RandomInt(3);
    }
    group.id = i;
    group.loadAgents(buffer, p.groupSize);
    group.computeShares();
    // Numbered row by row: with a side of 4, group 6 gets column 2, row 1.
    group.column = i % side;
    group.row = i / side;
  }
}

void Simulation::advance(std::int32_t generation, const GameModeSource& gameMode, Random& rng) {
  const ModelParameters& p = parameters_;
  runGeneration(*groups_, p, generation, gameMode, rng);
  // Runs second, so it works on the groups as this generation left them.
  migrate(*groups_, p, rng);
}

}  // namespace quillmere
