// Migration: one-for-one swaps of members between neighbouring groups.
#pragma once

#include "model/CGroup.h"
#include "model/Random.h"

namespace quillmere {

void migrate(GroupArray& groups, std::int32_t nGroups, std::int32_t groupSize, double migrationRate,
             Random& rng);

void shuffleAgents(CGroup& group, Random& rng);

}  // namespace quillmere
