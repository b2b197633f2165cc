// Contests between neighbouring groups on the torus, and the spoils they move.
#pragma once

#include "model/CGroup.h"
#include "model/Random.h"

namespace quillmere {

void groupCompetition(GroupArray& groups, std::int32_t nGroups, Random& rng);
void gainSpoils(CGroup& group);
void paySpoils(CGroup& group);

}  // namespace quillmere
