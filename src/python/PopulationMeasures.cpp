// The sums run over the groups in index order, as in the log, so the numbers are the same to
// the last bit.
#include "python/PopulationMeasures.h"

#include "model/PopulationStatistics.h"

namespace quillmere::python {

std::array<double, 3> shares(const Simulation& simulation) {
  const std::int32_t nGroups = simulation.parameters().nGroups;
  return populationShares(strategySums(simulation.groups(), nGroups), nGroups);
}

double payoffPerGame(const Simulation& simulation) {
  const ModelParameters& p = simulation.parameters();
  return quillmere::payoffPerGame(simulation.groups(), p.nGroups, p.gamesPerGeneration);
}

void appendGroupShares(const Simulation& simulation, std::vector<double>& values) {
  for (std::int32_t g = 0; g < simulation.parameters().nGroups; ++g) {
    const CGroup& group = simulation.groups()[g];
    values.insert(values.end(), {group.freqGrabber, group.freqSharer, group.freqPunisher});
  }
}

void appendGroupPayoffs(const Simulation& simulation, std::vector<double>& values) {
  for (std::int32_t g = 0; g < simulation.parameters().nGroups; ++g) {
    values.push_back(simulation.groups()[g].meanPayoff);
  }
}

}  // namespace quillmere::python
