// The run driver: the checks in their order, the set-up and the generation loop.
#include "run/RunDriver.h"

#include <thread>

#include "model/Simulation.h"
#include "run/ParameterReader.h"

namespace quillmere {

// Drives one run on the caller's thread: parameters are checked first, then the log header is
// written and the host prepared, and each generation is advanced, logged and drawn. Stop and
// slow-mode requests are plain flags that take effect between generations, and running_ turns away
// a second run started from the host's event processing.
RunDriver::Outcome RunDriver::runSimulation() {
  if (running_) return Outcome::AlreadyRunning;
  const std::optional<RunParameters> parameters = readRunParameters(host_);
  if (!parameters) return Outcome::Refused;

  log_.writeLogHeader(*parameters);
  host_.setProgressRange(0, parameters->roundCount);
  stopRequested_ = false;
  slowMode_ = false;
  host_.setRunEnabled(false);
  host_.clearGroupDynamics();

  running_ = true;
  const Outcome outcome = runGenerations(*parameters);
  running_ = false;
  return outcome;
}

RunDriver::Outcome RunDriver::runGenerations(const RunParameters& p) {
  Simulation simulation(p, rng_);
  const GameModeSource gameMode = [this] { return host_.gameMode(); };
  for (std::int32_t generation = 0; generation < p.roundCount; ++generation) {
    // Events come before the stop test, so a stop requested in them ends the run before this
    // generation is computed or logged.
    host_.processEvents();
    host_.setProgressPosition(generation);
    if (stopRequested_) return Outcome::Stopped;
    if (slowMode_) std::this_thread::sleep_for(kSlowModePause);

    simulation.advance(generation, gameMode, rng_);

    const StrategySums sums = strategySums(simulation.groups(), p.nGroups);
    log_.writeLogRow(generation, sums.grabber / p.nGroups, sums.sharer / p.nGroups,
                     sums.punisher / p.nGroups);
    host_.drawGeneration(simulation.groups(), p.nGroups, generation, p.gamesPerGeneration, sums);
  }
  return Outcome::Finished;
}

}  // namespace quillmere
