// The pairing of a group's members for one pass of games.
#pragma once

#include <cstdint>

#include "model/CGroup.h"
#include "model/Random.h"

namespace quillmere {

// The pairs of one pass: the first players, the lower-indexed member of each pair, in
// index order, which is the order the pairs play in, and their partners.
// The one way the games learn their pairs: the members' partner fields and marks are not
// written, since within a generation nothing reads them before updating gives every member
// a model in its partner field and the end of the generation clears the marks.
struct Pairing {
  std::int32_t firstPlayers[kMemberSlots];
  std::int32_t secondPlayers[kMemberSlots];
  std::int32_t count = 0;
};

// Every member in turn, lowest first, takes a partner drawn uniformly from those not yet
// paired, one draw per pair; in a group of odd size the last member still draws and
// pairs with itself.
Pairing drawPairs(const CGroup& group, Random& rng);

// Plays every pair once, the first player first, each pair making at most `drawsPerPair`
// draws.
template <typename PlayPair>
[[gnu::always_inline]] inline void forEachPair(CGroup& group, const Pairing& pairing, Random& rng,
                                               std::int32_t drawsPerPair, PlayPair playPair) {
  forEachWithDraws(rng, pairing.count, drawsPerPair, [&](std::int32_t k, Draws& draws) {
    playPair(group.agents[pairing.firstPlayers[k]], group.agents[pairing.secondPlayers[k]], draws);
  });
}

}  // namespace quillmere
