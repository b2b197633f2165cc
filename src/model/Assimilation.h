// Defeated groups re-learn their strategies from the members of their conqueror.
#pragma once

#include "model/CGroup.h"
#include "model/Random.h"

namespace quillmere {

// mergedGroup is the generation's scratch group; it is overwritten.
void assimilateDefeated(GroupArray& groups, std::int32_t defeated, std::int32_t groupSize,
                        CGroup& mergedGroup, Random& rng);

// Members 0 .. H-1 (the conqueror's) are the models; members H .. 2H-1 are updated.
void updateFromConqueror(CGroup& mergedGroup, Random& rng);

}  // namespace quillmere
