// One generation of the whole population, and the per-generation group operations.
#pragma once

#include <functional>

#include "model/CGroup.h"
#include "model/ModelParameters.h"
#include "model/Random.h"

namespace quillmere {

enum class GameMode { Punishment, Property };

// Asked before every pass of games, so that a window can switch the mode between generations.
using GameModeSource = std::function<GameMode()>;

// Games, competition when due, updating or assimilation with mutation, winners last, then
// the end-of-generation resets, over groups 0 .. nGroups-1; `generation` counts from 0.
void runGeneration(GroupArray& groups, const ModelParameters& parameters, std::int32_t generation,
                   const GameModeSource& gameMode, Random& rng);

void mutate(CGroup& group, double rate, Random& rng);
void resetMembers(CGroup& group);
void resetContestFlags(CGroup& group);

bool competitionDue(std::int32_t competitionInterval, std::int32_t generation);

}  // namespace quillmere
