// Reading the pairs back from the partner fields.
#include "model/Pairing.h"

namespace quillmere {

Pairing listPairs(const CGroup& group) {
  Pairing pairing;
  // Each member not yet marked plays first and marks its partner.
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

}  // namespace quillmere
