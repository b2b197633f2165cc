// Every array is allocated for the whole run at its start, so a generation only appends.
#include "python/GenerationRecorder.h"

#include "python/PopulationMeasures.h"

namespace quillmere::python {

// Collects per-generation measures into flat vectors, one generation after another. The
// constructor reserves room from the generation and group counts, and generationDone appends to
// the population vectors and, when groups_ is set, to the group ones.
GenerationRecorder::GenerationRecorder(std::int32_t generations, std::int32_t nGroups, bool groups,
                                       SignalPoll& signals)
    : groups_(groups), signals_(signals) {
  const auto count = static_cast<std::size_t>(generations);
  shares.reserve(3 * count);
  payoff.reserve(count);
  if (groups_) {
    groupShares.reserve(3 * count * static_cast<std::size_t>(nGroups));
    groupPayoff.reserve(count * static_cast<std::size_t>(nGroups));
  }
}

void GenerationRecorder::generationDone(const Simulation& simulation, std::int32_t) {
  // The qualifier is needed because the member vector shares hides the function of that name.
  const std::array<double, 3> now = python::shares(simulation);
  shares.insert(shares.end(), now.begin(), now.end());
  payoff.push_back(payoffPerGame(simulation));
  if (!groups_) return;
  appendGroupShares(simulation, groupShares);
  appendGroupPayoffs(simulation, groupPayoff);
}

}  // namespace quillmere::python
