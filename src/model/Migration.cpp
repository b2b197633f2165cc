// Migration in groupSize passes; pass k swaps only the members in slot k.
#include "model/Migration.h"

#include <array>
#include <cassert>

#include "model/MemberPool.h"
#include "model/Select.h"
#include "model/Torus.h"

namespace quillmere {

namespace {

// The four migration neighbours of every group, the same for every pass of a run's grid.
using NeighbourTable = std::array<std::array<std::int32_t, 4>, kMaxGroups>;

NeighbourTable neighbourTable(std::int32_t n) {
  const std::int32_t side = gridSide(n);
  NeighbourTable table{};
  for (std::int32_t g = 0; g < n; ++g) table[g] = migrationNeighbours(g, side, n);
  return table;
}

// Scans from a random direction towards lower entries; -1 when all four are taken. All
// four are looked at, the last one looked at first, so that the first free one is kept
// without a branch on which of them are free.
std::int32_t freeNeighbour(const std::array<std::int32_t, 4>& neighbours, const bool* paired,
                           Draws& draws) {
  const std::int32_t start = draws.RandomInt(4);
  std::int32_t found = -1;
  for (std::int32_t step = 3; step >= 0; --step) {
    const std::int32_t h = neighbours[(start - step + 4) % 4];
    found = selectIf(!paired[h], h, found);
  }
  return found;
}

// The marks of the pass are kept beside the groups, where they stay together in the
// cache; the groups' own marks are false before and after every pass all the same.
void migrationPass(GroupArray& groups, std::int32_t n, std::int32_t slot, double rate,
                   const NeighbourTable& neighbours, Random& rng) {
  bool paired[kMaxGroups] = {};
  Draws draws(rng, 1 + 2 * n);
  const std::int32_t offset = draws.RandomInt(n);
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t g = wrapIndex(i + offset, n);
    // A group already paired in this pass draws nothing; one branch on both outcomes.
    const bool free = !paired[g];
    const bool starts = free & !(draws.drawIf(free) > rate);
    if (!starts) continue;
    const std::int32_t h = freeNeighbour(neighbours[g], paired, draws);
    if (h < 0) continue;
    swapRecords(groups[g].agents[slot], groups[h].agents[slot]);
    paired[g] = true;
    paired[h] = true;
  }
}

}  // namespace

// Each slot not yet handled, in turn, swaps with a drawn slot; both are then handled.
void shuffleAgents(CGroup& group, Random& rng) {
  const std::int32_t n = group.size;
  MemberMarks handled;
  const auto slot = [n](double u) { return static_cast<std::int32_t>(u * n); };
  const auto swapSlot = [&](std::int32_t j, std::int32_t drawn, const double*) {
    // A handled slot draws nothing and swaps with itself.
    const bool take = !handled.marked(j);
    const std::int32_t r = selectIf(take, drawn, j);
    swapRecords(group.agents[j], group.agents[r]);
    handled.mark(r);  // slot j is behind the walk from now on
    return std::int32_t{take};
  };
  walkWithDrawsAhead(rng, n, n, slot, swapSlot);
  for (std::int32_t j = 0; j < n; ++j) group.agents[j].handled = true;
}

void migrate(GroupArray& groups, const ModelParameters& parameters, Random& rng) {
  const std::int32_t n = parameters.nGroups;
  const std::int32_t groupSize = parameters.groupSize;
  const double rate = parameters.migrationRate;
  // Nobody moves, and nothing is drawn, at a rate of zero or with one group alone.
  if (rate == 0 || n == 1) return;
  assert(groupSize <= kMaxGroupSize);
  for (std::int32_t c = 0; c < n; ++c) shuffleAgents(groups[c], rng);
  const NeighbourTable neighbours = neighbourTable(n);
  for (std::int32_t k = 0; k < groupSize; ++k) migrationPass(groups, n, k, rate, neighbours, rng);
  for (std::int32_t c = 0; c < n; ++c) {
    groups[c].computeShares();
    groups[c].paired = false;
  }
}

}  // namespace quillmere
