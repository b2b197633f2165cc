// Defeated groups re-learn their strategies from the members of their conqueror.
#pragma once

#include "model/CGroup.h"
#include "model/ModelParameters.h"
#include "model/Random.h"

namespace quillmere {

// The defeated members pick models among the conqueror's members by the conqueror's
// shares, which are left in mergedGroup, the generation's scratch group; a member's
// partner then holds its model's index in the merged population (conqueror first).
// The run's group size, conformism and base line apply.
void assimilateDefeated(GroupArray& groups, std::int32_t defeated,
                        const ModelParameters& parameters, CGroup& mergedGroup, Random& rng);

}  // namespace quillmere
