// What a run is given: the one record of parameters that every rule of the model reads.
#pragma once

#include <cstdint>

namespace quillmere {

// The same for every group of a run, so the groups keep no copies of it; each rule takes
// it by reference and reads the values it needs.
struct ModelParameters {
  std::int32_t nGroups = 25;
  std::int32_t groupSize = 20;
  std::int32_t competitionInterval = 1;
  double mutationRate = 0.2;
  double winConstant = 0.2;
  std::int32_t V = 2;
  std::int32_t fightCost = 3;
  double ambiguity = 0.0;
  double migrationRate = 0.1;
  double secondOrderCost = 0.0;
  std::int32_t gamesPerGeneration = 5;
  double conformism = 1.0;
  double baseLine = 0.0;
  double deadWeightLoss = 0.0;
  double cows = 3.0;
  double secondOrderProb = 1.0;  // chance that the second-order pass charges a Sharer; 1 in a run
};

}  // namespace quillmere
