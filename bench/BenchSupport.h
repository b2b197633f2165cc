// Shared pieces of the benchmarks: the default run's parameters and draw counting.
#pragma once

#include <cstdint>

#include "model/Random.h"
#include "model/Simulation.h"

namespace quillmere::bench {

// The main window's defaults with group competition every generation.
inline ModelParameters defaultRun() { return ModelParameters{}; }

inline const GameModeSource& fixedMode(GameMode mode) {
  static const GameModeSource punishment = [] { return GameMode::Punishment; };
  static const GameModeSource property = [] { return GameMode::Property; };
  return mode == GameMode::Punishment ? punishment : property;
}

// One step of the generator by Schrage's method, all in 32-bit arithmetic: the reference
// for the machine's limit, a chain of dependent steps.
inline std::int32_t schrageStep(std::int32_t s) {
  const std::int32_t hi = s / 44488;
  const std::int32_t lo = s % 44488;
  const std::int32_t t = 48271 * lo - 3399 * hi;
  return t > 0 ? t : t + Random::kModulus;
}

// The number of generator steps between two states, found by stepping: the engine itself
// carries no counter.
inline std::int64_t stepsBetween(std::int32_t from, std::int32_t to) {
  std::int64_t steps = 0;
  for (std::int32_t s = from; s != to; s = Random::nextState(s)) ++steps;
  return steps;
}

}  // namespace quillmere::bench
