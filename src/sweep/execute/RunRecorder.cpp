// Population shares are the mean of the groups' shares, as in the run log; the payoff is
// the groups' mean payoffs averaged and divided by the games per generation.
#include "sweep/execute/RunRecorder.h"

#include "model/PopulationStatistics.h"
#include "sweep/execute/MetricTable.h"

namespace quillmere {

// The shares and payoff are computed once per generation, so the series and the tally see the same
// numbers.
void RunRecorder::generationDone(const Simulation& simulation, std::int32_t generation) {
  const GroupArray& groups = simulation.groups();
  const std::int32_t nGroups = simulation.parameters().nGroups;
  const std::int32_t gamesPerGeneration = simulation.parameters().gamesPerGeneration;
  const StrategyShares shares = populationShares(strategySums(groups, nGroups), nGroups);
  const double payoff = payoffPerGame(groups, nGroups, gamesPerGeneration);

  if (settings_.seriesDue(generation)) {
    series_.push_back({generation, shares[0], shares[1], shares[2], payoff});
  }
  if (settings_.groupsDue(generation, lastGeneration_)) {
    for (std::int32_t g = 0; g < nGroups; ++g) {
      groups_.push_back({generation, g, groups[g].freqGrabber, groups[g].freqSharer,
                         groups[g].freqPunisher, groups[g].meanPayoff});
    }
  }
  // Leads, first majorities and warm-up depend on the full history, so this comes before the early
  // return for generations outside the window.
  tally_.addGeneration(generation, shares);
  // The window is half open: from 100 to 200 it takes generations 100 to 199.
  const bool inWindow = generation >= settings_.windowFrom && generation < settings_.windowTo;
  const bool last = generation == lastGeneration_;
  if (!inWindow && !last) return;
  // Room for the largest group count, which nGroups must not exceed. Only the first nGroups
  // entries are filled, and the span covers just those.
  std::array<StrategyShares, kMaxGroups> groupShares;
  for (std::int32_t g = 0; g < nGroups; ++g) {
    groupShares[g] = {groups[g].freqGrabber, groups[g].freqSharer, groups[g].freqPunisher};
  }
  const std::span<const StrategyShares> perGroup(groupShares.data(), nGroups);
  // The last generation may also lie in the window, and then it feeds both tallies.
  if (inWindow) tally_.addWindowGeneration(shares, payoff, perGroup);
  if (last) tally_.addLastGeneration(shares, perGroup);
}

// Call once, after the last generation: the final shares are only set there, and the rows are
// moved out of the recorder.
void RunRecorder::finish(RunResult& result) {
  for (std::size_t m = 0; m < kRunMetrics.size(); ++m) {
    result.metrics[m] = kRunMetrics[m].value(tally_);
  }
  result.series = std::move(series_);
  result.groups = std::move(groups_);
}

}  // namespace quillmere
