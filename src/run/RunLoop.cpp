// The generation loop.
#include "run/RunLoop.h"

namespace quillmere {

// Asks the observer before each generation, then advances and reports it, so a stop leaves the
// last reported generation complete. With first >= end it returns Finished without asking.
RunEnd runGenerations(Simulation& simulation, std::int32_t first, std::int32_t end,
                      const GameModeSource& gameMode, Random& rng, GenerationObserver& observer) {
  for (std::int32_t generation = first; generation < end; ++generation) {
    if (!observer.proceed(generation)) return RunEnd::Stopped;
    simulation.advance(generation, gameMode, rng);
    observer.generationDone(simulation, generation);
  }
  return RunEnd::Finished;
}

}  // namespace quillmere
