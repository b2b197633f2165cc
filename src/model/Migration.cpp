// Migration in groupSize passes; pass k swaps only the members in slot k.
#include "model/Migration.h"

#include <array>
#include <cassert>
#include <cstring>

#include "model/Select.h"
#include "model/Torus.h"

namespace quillmere {

namespace {

// Exchanges two member records as whole 16-byte blocks held in registers, so that a later
// whole read of either is served from these writes at once.
void swapRecords(CAgent& a, CAgent& b) {
  using Block = std::int64_t __attribute__((vector_size(16)));
  static_assert(sizeof(CAgent) == 2 * sizeof(Block));
  auto* const aBytes = reinterpret_cast<unsigned char*>(&a);
  auto* const bBytes = reinterpret_cast<unsigned char*>(&b);
  Block a0, a1, b0, b1;
  std::memcpy(&a0, aBytes, sizeof(Block));
  std::memcpy(&a1, aBytes + sizeof(Block), sizeof(Block));
  std::memcpy(&b0, bBytes, sizeof(Block));
  std::memcpy(&b1, bBytes + sizeof(Block), sizeof(Block));
  std::memcpy(aBytes, &b0, sizeof(Block));
  std::memcpy(aBytes + sizeof(Block), &b1, sizeof(Block));
  std::memcpy(bBytes, &a0, sizeof(Block));
  std::memcpy(bBytes + sizeof(Block), &a1, sizeof(Block));
}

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

void shuffleAgents(CGroup& group, Random& rng) {
  const std::int32_t n = group.size;
  // The marks of the slots handled are kept in two words of bits rather than in the
  // records: a record is read whole soon after it moved, and a read that spans a mark
  // written alone would have to wait for it. The groups of a run fit the first word.
  std::uint64_t marks[2] = {0, 0};
  const auto marked = [&marks](std::int32_t slot) {
    return slot < 64 ? (marks[0] >> slot) & 1 : (marks[1] >> (slot - 64)) & 1;
  };
  const auto mark = [&marks](std::int32_t slot) {
    if (slot < 64) {
      marks[0] |= std::uint64_t{1} << slot;
    } else {
      marks[1] |= std::uint64_t{1} << (slot - 64);
    }
  };
  Draws draws(rng, n);
  // The slot each coming draw would name is worked out before the walk, which then waits
  // on the marks only.
  const double* u = draws.upcoming();
  std::int32_t drawnSlot[kMemberSlots];
  for (std::int32_t k = 0; k < n; ++k) drawnSlot[k] = static_cast<std::int32_t>(u[k] * n);
  std::int32_t at = 0;
  for (std::int32_t j = 0; j < n; ++j) {
    // A handled slot draws nothing and swaps with itself.
    const bool take = !marked(j);
    const std::int32_t r = selectIf(take, drawnSlot[at], j);
    at += take;
    swapRecords(group.agents[j], group.agents[r]);
    mark(r);  // slot j is behind the walk from now on
  }
  draws.skip(at);
  for (std::int32_t j = 0; j < n; ++j) group.agents[j].handled = true;
}

void migrate(GroupArray& groups, std::int32_t n, std::int32_t groupSize, double rate, Random& rng) {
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
