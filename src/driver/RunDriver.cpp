// The window's run driver: the checks, the set-up and the generation loop with its events.
#include "driver/RunDriver.h"

#include <thread>

#include "model/Simulation.h"
#include "run/ParameterReader.h"

namespace quillmere {

// The host's events are handled inside the run, through proceed, so a second call can arrive
// before the first has returned. It leaves here, before it touches the log, the flags or the
// groups.
RunDriver::Outcome RunDriver::runSimulation() {
  if (running_) return Outcome::AlreadyRunning;
  const auto read = readRunParameters(host_.parameterTexts());
  if (const auto* refusal = std::get_if<ParameterRefusal>(&read)) {
    host_.refuse(*refusal);
    return Outcome::Refused;
  }
  const RunParameters& p = std::get<RunParameters>(read);

  log_.writeLogHeader(p);
  host_.setProgressRange(0, p.roundCount);
  // Cleared only once the parameters have passed. A stop left over from an earlier run would end
  // this one at its first proceed.
  stopRequested_ = false;
  slowMode_ = false;
  host_.setRunEnabled(false);
  host_.clearGroupDynamics();

  running_ = true;
  Simulation simulation(p, rng_);
  const GameModeSource gameMode = [this] { return host_.gameMode(); };
  const RunEnd end = runGenerations(simulation, 0, p.roundCount, gameMode, rng_, *this);
  running_ = false;
  return end == RunEnd::Finished ? Outcome::Finished : Outcome::Stopped;
}

// Events come first, so that a Stop or a change of speed they deliver already counts in the tests
// below. A stop also skips the slow-mode pause.
bool RunDriver::proceed(std::int32_t generation) {
  host_.processEvents();
  host_.setProgressPosition(generation);
  if (stopRequested_) return false;
  if (slowMode_) std::this_thread::sleep_for(kSlowModePause);
  return true;
}

void RunDriver::generationDone(const Simulation& simulation, std::int32_t generation) {
  const ModelParameters& p = simulation.parameters();
  const StrategySums sums = strategySums(simulation.groups(), p.nGroups);
  log_.writeLogRow(generation, populationShares(sums, p.nGroups));
  host_.drawGeneration(simulation.groups(), p.nGroups, generation, p.gamesPerGeneration, sums);
}

}  // namespace quillmere
