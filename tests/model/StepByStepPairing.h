// The step-by-step pairing and passes of games that the engine's tests check against: the
// members' partner fields and handled marks are written, and a pass reads its pairs back
// from the partner fields. The engine itself hands the pairs straight to the games.
#pragma once

#include <cstdint>

#include "model/CGroup.h"
#include "model/ModelParameters.h"
#include "model/PassRoster.h"
#include "model/Random.h"
#include "model/games/Pairing.h"
#include "model/games/PropertyGame.h"
#include "model/games/PunishmentGame.h"

namespace quillmere::test {

// Gives every member a partner drawn uniformly from those not yet paired; partners are
// mutual and every member is marked handled. Gives the pairs in the order they play.
inline Pairing pairMembers(CGroup& group, Random& rng) {
  const Pairing pairing = drawPairs(group, rng);
  for (std::int32_t k = 0; k < pairing.count; ++k) {
    CAgent& first = group.agents[pairing.firstPlayers[k]];
    CAgent& second = group.agents[pairing.secondPlayers[k]];
    first.partner = pairing.secondPlayers[k];
    second.partner = pairing.firstPlayers[k];
    first.handled = true;
    second.handled = true;
  }
  return pairing;
}

// The pairs that the members' partner fields describe: each member not yet marked plays
// first and marks its partner.
inline Pairing listPairs(const CGroup& group) {
  Pairing pairing;
  bool handled[kMemberSlots] = {};
  for (std::int32_t i = 0; i < group.size; ++i) {
    if (handled[i]) continue;
    const std::int32_t partner = group.agents[i].partner;
    pairing.firstPlayers[pairing.count] = i;
    pairing.secondPlayers[pairing.count] = partner;
    ++pairing.count;
    handled[partner] = true;
  }
  return pairing;
}

// A pass of games marks every member it played as handled.
inline void markHandled(CGroup& group) {
  for (std::int32_t i = 0; i < group.size; ++i) group.agents[i].handled = true;
}

// One pass over the pairs the partner fields describe; every member ends handled.
inline void playPunishmentGame(CGroup& group, const ModelParameters& parameters, Random& rng) {
  quillmere::playPunishmentGame(group, PassRoster(group, parameters), listPairs(group), rng);
  markHandled(group);
}

inline void playPropertyGame(CGroup& group, const ModelParameters& parameters, Random& rng) {
  quillmere::playPropertyGame(group, PassRoster(group, parameters), listPairs(group), rng);
  markHandled(group);
}

}  // namespace quillmere::test
