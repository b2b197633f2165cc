// Contests between neighbouring groups on the torus, and the spoils they move.
#pragma once

#include "model/CGroup.h"
#include "model/ModelParameters.h"
#include "model/Random.h"

namespace quillmere {

// Over groups 0 .. nGroups-1 of the run; the spoils are the run's cows and dead weight loss.
void groupCompetition(GroupArray& groups, const ModelParameters& parameters, Random& rng);
void gainSpoils(CGroup& group, const ModelParameters& parameters);
void paySpoils(CGroup& group, const ModelParameters& parameters);

}  // namespace quillmere
