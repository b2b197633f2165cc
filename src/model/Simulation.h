// The stepping interface of the engine: set up a population, advance it one generation
// at a time, read its groups. Window, command line, tests and benchmarks drive it alike.
#pragma once

#include <cstdint>
#include <memory>

#include "model/CGroup.h"
#include "model/Generation.h"
#include "model/Random.h"

namespace quillmere {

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
};

class Simulation {
 public:
  // Builds the groups and draws every member's strategy, group by group.
  Simulation(const ModelParameters& parameters, Random& rng);

  // One generation: the generation step, then migration when it is on.
  void advance(std::int32_t generation, const GameModeSource& gameMode, Random& rng);

  const GroupArray& groups() const { return *groups_; }
  const ModelParameters& parameters() const { return parameters_; }

 private:
  ModelParameters parameters_;
  std::unique_ptr<GroupArray> groups_;  // one allocation per run
};

}  // namespace quillmere
