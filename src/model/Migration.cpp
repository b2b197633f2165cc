// Migration in groupSize passes; pass k swaps only the members in slot k.
#include "model/Migration.h"

#include <cassert>
#include <utility>

#include "model/Select.h"
#include "model/Torus.h"

namespace quillmere {

namespace {

// Scans from a random direction towards lower entries; -1 when all four are taken.
std::int32_t freeNeighbour(const GroupArray& groups, std::int32_t g, std::int32_t side,
                           std::int32_t n, Random& rng) {
  const auto neighbours = migrationNeighbours(g, side, n);
  const std::int32_t start = rng.RandomInt(4);
  for (std::int32_t step = 0; step < 4; ++step) {
    const std::int32_t h = neighbours[(start - step + 4) % 4];
    if (!groups[h].paired) return h;
  }
  return -1;
}

void migrationPass(GroupArray& groups, std::int32_t n, std::int32_t slot, double rate,
                   Random& rng) {
  const std::int32_t side = gridSide(n);
  const std::int32_t offset = rng.RandomInt(n);
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t g = wrapIndex(i + offset, n);
    if (groups[g].paired) continue;
    if (rng.Uniform01() > rate) continue;
    const std::int32_t h = freeNeighbour(groups, g, side, n, rng);
    if (h < 0) continue;
    std::swap(groups[g].agents[slot], groups[h].agents[slot]);
    groups[g].paired = true;
    groups[h].paired = true;
  }
  for (std::int32_t c = 0; c < n; ++c) groups[c].paired = false;
}

}  // namespace

void shuffleAgents(CGroup& group, Random& rng) {
  const std::int32_t n = group.size;
  for (std::int32_t j = 0; j < n; ++j) group.agents[j].handled = false;
  Draws draws(rng, n);
  for (std::int32_t j = 0; j < n; ++j) {
    // A handled slot draws nothing and swaps with itself.
    const bool take = !group.agents[j].handled;
    const std::int32_t drawn = static_cast<std::int32_t>(draws.drawIf(take) * n);
    const std::int32_t r = selectIf(take, drawn, j);
    std::swap(group.agents[j], group.agents[r]);
    group.agents[j].handled = true;
    group.agents[r].handled = true;
  }
}

void migrate(GroupArray& groups, std::int32_t n, std::int32_t groupSize, double rate, Random& rng) {
  assert(groupSize <= kMaxGroupSize);
  for (std::int32_t c = 0; c < n; ++c) shuffleAgents(groups[c], rng);
  for (std::int32_t k = 0; k < groupSize; ++k) migrationPass(groups, n, k, rate, rng);
  for (std::int32_t c = 0; c < n; ++c) {
    groups[c].computeShares();
    groups[c].paired = false;
  }
}

}  // namespace quillmere
