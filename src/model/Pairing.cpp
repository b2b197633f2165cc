// Reading the pairs back from the partner fields.
#include "model/Pairing.h"

namespace quillmere {

Pairing listPairs(const CGroup& group) {
  const auto& members = group.agents;
  Pairing pairing;
  // Partners as the pairing leaves them are mutual. The first players are then the members
  // whose partner is not below them, found without carrying marks from member to member.
  bool mutual = true;
  for (std::int32_t i = 0; i < group.size; ++i) mutual &= members[members[i].partner].partner == i;
  if (mutual) {
    for (std::int32_t i = 0; i < group.size; ++i) {
      pairing.firstPlayers[pairing.count] = i;
      pairing.count += members[i].partner >= i;
    }
    return pairing;
  }
  bool handled[kMemberSlots] = {};
  for (std::int32_t i = 0; i < group.size; ++i) {
    const bool isFirst = !handled[i];
    pairing.firstPlayers[pairing.count] = i;
    pairing.count += isFirst;
    handled[members[i].partner] |= isFirst;
  }
  return pairing;
}

}  // namespace quillmere
