// Population shares are the mean of the groups' shares, as in the run log; the payoff is
// the groups' mean payoffs averaged and divided by the games per generation.
#include "sweep/execute/RunRecorder.h"

#include <algorithm>
#include <cmath>

#include "model/PopulationStatistics.h"

namespace quillmere {

void RunRecorder::Moments::add(double x) {
  ++count;
  const double delta = x - mean;
  mean += delta / static_cast<double>(count);
  squares += delta * (x - mean);
}

// The sample standard deviation; 0 for fewer than two values.
double RunRecorder::Moments::sd() const {
  return count > 1 ? std::sqrt(squares / static_cast<double>(count - 1)) : 0.0;
}

bool RunRecorder::groupsDue(std::int32_t generation) const {
  switch (settings_.groups) {
    case RecordSettings::Groups::None:
      return false;
    case RecordSettings::Groups::End:
      return generation == lastGeneration_;
    case RecordSettings::Groups::Every:
      return generation % settings_.groupsEvery == 0;
  }
  return false;
}

void RunRecorder::generationDone(const Simulation& simulation, std::int32_t generation) {
  const GroupArray& groups = simulation.groups();
  const std::int32_t nGroups = simulation.parameters().nGroups;
  const std::int32_t gamesPerGeneration = simulation.parameters().gamesPerGeneration;
  const std::array<double, 3> shares = populationShares(strategySums(groups, nGroups), nGroups);
  double payoffSum = 0.0;
  for (std::int32_t g = 0; g < nGroups; ++g) payoffSum = payoffSum + groups[g].meanPayoff;
  const double payoff = payoffSum / (nGroups * gamesPerGeneration);

  if (generation % settings_.every == 0) {
    series_.push_back({generation, shares[0], shares[1], shares[2], payoff});
  }
  if (groupsDue(generation)) {
    for (std::int32_t g = 0; g < nGroups; ++g) {
      groups_.push_back({generation, g, groups[g].freqGrabber, groups[g].freqSharer,
                         groups[g].freqPunisher, groups[g].meanPayoff});
    }
  }
  if (generation >= settings_.windowFrom && generation < settings_.windowTo) {
    for (int s = 0; s < 3; ++s) moments_[s].add(shares[s]);
    moments_[3].add(payoff);
    // A tie for the lead counts for every strategy in it.
    const double lead = std::max({shares[0], shares[1], shares[2]});
    for (int s = 0; s < 3; ++s) top_[s] += shares[s] == lead;
  }
  final_ = shares;
}

void RunRecorder::finish(RunResult& result) {
  auto& m = result.metrics;
  for (int s = 0; s < 4; ++s) {
    m[2 * s] = moments_[s].mean;
    m[2 * s + 1] = moments_[s].sd();
  }
  const double windowLength = static_cast<double>(moments_[3].count);
  for (int s = 0; s < 3; ++s) {
    m[8 + s] = windowLength > 0 ? static_cast<double>(top_[s]) / windowLength : 0.0;
    m[11 + s] = final_[s];
  }
  result.series = std::move(series_);
  result.groups = std::move(groups_);
}

}  // namespace quillmere
