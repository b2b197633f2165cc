// Migration: one-for-one swaps of members between neighbouring groups.
#pragma once

#include "model/CGroup.h"
#include "model/ModelParameters.h"
#include "model/Random.h"

namespace quillmere {

// Shuffles every group, then swaps slot k between neighbours in pass k, for every slot of
// the run's group size, at the run's migration rate. At a rate of 0, or with one group,
// it does nothing and draws nothing.
void migrate(GroupArray& groups, const ModelParameters& parameters, Random& rng);

void shuffleAgents(CGroup& group, Random& rng);

}  // namespace quillmere
