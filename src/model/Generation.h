// One generation of the whole population, and the per-generation group operations.
#pragma once

#include <functional>

#include "model/CGroup.h"
#include "model/Pairing.h"
#include "model/Random.h"

namespace quillmere {

enum class GameMode { Punishment, Property };

// Asked before every pass of games, so that a window can switch the mode between generations.
using GameModeSource = std::function<GameMode()>;

void runGeneration(GroupArray& groups, std::int32_t nGroups, double mutationRate,
                   std::int32_t gamesPerGeneration, std::int32_t competitionInterval,
                   std::int32_t generation, std::int32_t groupSize, const GameModeSource& gameMode,
                   Random& rng);

// Gives every member a partner drawn uniformly from those not yet paired; partners are
// mutual. Gives the pairs in the order they play.
Pairing pairMembers(CGroup& group, Random& rng);
void mutate(CGroup& group, double rate, Random& rng);
void resetMembers(CGroup& group);
void resetContestFlags(CGroup& group);

bool competitionDue(std::int32_t competitionInterval, std::int32_t generation);

}  // namespace quillmere
