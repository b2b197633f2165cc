// A signal or a failed write acts as Stop: the generation under way has finished, the next
// one does not start.
#include "cli/HeadlessRun.h"

namespace quillmere {

// Steps one simulation through its generations, passing itself to runGenerations as the observer
// that decides whether to go on and records results. The generator belongs to the caller, so its
// state carries over from run to run.
RunEnd HeadlessRun::run(int run, const RunParameters& parameters, Random& rng) {
  run_ = run;
  log_.writeLogHeader(parameters);
  progress_.start("run " + std::to_string(run) + " ", parameters.roundCount);
  Simulation simulation(parameters, rng);
  const GameModeSource game = [&parameters] { return parameters.game; };
  return runGenerations(simulation, 0, parameters.roundCount, game, rng, *this);
}

// The log's problem hides one in the CSV file. An empty result is what lets the runs continue,
// both here and in the caller's loop.
std::string HeadlessRun::writeError() const {
  if (log_.state() == RunLog::State::WriteFailed) return log_.problem();
  if (csv_ && csv_->failed()) return csv_->error();
  return "";
}

bool HeadlessRun::proceed(std::int32_t generation) {
  progress_.update(generation);
  return !stop_ && writeError().empty();
}

void HeadlessRun::generationDone(const Simulation& simulation, std::int32_t generation) {
  const ModelParameters& p = simulation.parameters();
  // Summed once, for both the log row and the charts.
  const StrategySums sums = strategySums(simulation.groups(), p.nGroups);
  log_.writeLogRow(generation, populationShares(sums, p.nGroups));
  if (csv_) csv_->writeGeneration(run_, generation, simulation.groups(), p.nGroups);
  if (charts_) {
    charts_->draw(simulation.groups(), p.nGroups, generation, p.gamesPerGeneration, sums);
  }
}

}  // namespace quillmere
