// The stepping interface of the engine: set up a population, advance it one generation
// at a time, read its groups. Window, command line, tests and benchmarks drive it alike.
#pragma once

#include <cstdint>
#include <memory>

#include "model/CGroup.h"
#include "model/Generation.h"
#include "model/ModelParameters.h"
#include "model/Random.h"

namespace quillmere {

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
