// The engine behind quillmere.Simulation: one run advanced a number of generations at a
// time, on its own generator, so that steps of any sizes give the run done at once.
#pragma once

#include <array>
#include <cstdint>

#include "model/Random.h"
#include "model/Simulation.h"
#include "run/RunParameters.h"

namespace quillmere::python {

class SteppedSimulation {
 public:
  SteppedSimulation(const RunParameters& parameters, std::int32_t seed);

  // With the GIL held on entry. Releases it while the generations run; Ctrl-C stops between
  // two generations and raises KeyboardInterrupt, the generations done kept.
  void step(std::int32_t generations);

  // The generations done so far.
  std::int32_t generation() const { return generation_; }
  const Simulation& simulation() const { return simulation_; }
  const RunParameters& parameters() const { return parameters_; }

 private:
  RunParameters parameters_;
  Random rng_;
  Simulation simulation_;
  GameModeSource gameMode_;
  std::int32_t generation_ = 0;
  bool stepping_ = false;
};

}  // namespace quillmere::python
