// The pairs of one pass of games: the first players, the lower-indexed member of each
// pair, in index order, which is the order the pairs play in, and their partners.
#pragma once

#include <cstdint>

#include "model/CGroup.h"

namespace quillmere {

struct Pairing {
  std::int32_t firstPlayers[kMemberSlots];
  // Kept beside the first players so that a pass finds both without reading the partner
  // field of the first.
  std::int32_t secondPlayers[kMemberSlots];
  std::int32_t count = 0;
};

// The pairs that the members' partner fields describe.
Pairing listPairs(const CGroup& group);

// Plays every pair once, the first player first.
template <typename PlayPair>
void forEachPair(CGroup& group, const Pairing& pairing, PlayPair playPair) {
  for (std::int32_t k = 0; k < pairing.count; ++k) {
    playPair(group.agents[pairing.firstPlayers[k]], group.agents[pairing.secondPlayers[k]]);
  }
}

// A pass of games marks every member it played as handled.
inline void markHandled(CGroup& group) {
  for (std::int32_t i = 0; i < group.size; ++i) group.agents[i].handled = true;
}

}  // namespace quillmere
