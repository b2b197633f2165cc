// A run: the simulation advanced generation by generation, watched by a small observer.
// The window, the command line, the sweep runner and the Python module all run through it.
#pragma once

#include <cstdint>

#include "model/Generation.h"
#include "model/Random.h"
#include "model/Simulation.h"

namespace quillmere {

class GenerationObserver {
 public:
  virtual ~GenerationObserver() = default;
  // Asked before each generation; false ends the run before it.
  virtual bool proceed(std::int32_t generation) = 0;
  // After each generation, with the population as the generation left it.
  virtual void generationDone(const Simulation& simulation, std::int32_t generation) = 0;
};

enum class RunEnd { Finished, Stopped };

// Generations `first` up to `end` (excluded) of a simulation set up on the same generator.
RunEnd runGenerations(Simulation& simulation, std::int32_t first, std::int32_t end,
                      const GameModeSource& gameMode, Random& rng, GenerationObserver& observer);

}  // namespace quillmere
