// The run's running statistics, one generation at a time.
#include "sweep/execute/RunTally.h"

#include <algorithm>
#include <cmath>

namespace quillmere {

// Ties count for every strategy at the top: with 0.4, 0.4 and 0.2 the first two both lead. Exact
// comparison works because the maximum is one of the same values.
bool leads(const StrategyShares& shares, std::size_t s) {
  return shares[s] == std::max({shares[0], shares[1], shares[2]});
}

StrategyShares groupSpread(std::span<const StrategyShares> groups) {
  StrategyShares spread{};
  if (groups.empty()) return spread;
  const auto n = static_cast<double>(groups.size());
  for (std::size_t s = 0; s < spread.size(); ++s) {
    double sum = 0.0;
    for (const StrategyShares& group : groups) sum += group[s];
    const double mean = sum / n;
    double squares = 0.0;
    for (const StrategyShares& group : groups) squares += (group[s] - mean) * (group[s] - mean);
    // Divides by n, as the groups are the whole population: shares 0.2 and 0.6 have mean 0.4 and
    // spread 0.2.
    spread[s] = std::sqrt(squares / n);
  }
  return spread;
}

StrategyShares majorityGroups(std::span<const StrategyShares> groups) {
  StrategyShares part{};
  if (groups.empty()) return part;
  for (std::size_t s = 0; s < part.size(); ++s) {
    // Strictly more than half, so a group at exactly 0.5 has no majority.
    const auto held = std::ranges::count_if(groups, [s](const auto& g) { return g[s] > 0.5; });
    part[s] = static_cast<double>(held) / static_cast<double>(groups.size());
  }
  return part;
}

void RunTally::Moments::add(double x) {
  ++count;
  const double delta = x - mean;
  mean += delta / static_cast<double>(count);
  // Welford's update multiplies the distance from the old mean by that from the new one, so the
  // mean must change in between. Adding 1 and then 3 gives mean 2 and squares 2.
  squares += delta * (x - mean);
}

double RunTally::Moments::sd() const {
  // Divides by count - 1, unlike groupSpread; a single value has no spread and gives 0.
  return count > 1 ? std::sqrt(squares / static_cast<double>(count - 1)) : 0.0;
}

void RunTally::addGeneration(std::int32_t generation, const StrategyShares& shares) {
  for (std::size_t s = 0; s < shares.size(); ++s) {
    if (!leads(shares, s)) {
      // Losing the lead forgets its start, so after the last generation the value marks the
      // beginning of a lead that was never broken. Generations must arrive in order.
      leadingSince[s].reset();
    } else if (!leadingSince[s]) {
      leadingSince[s] = generation;
    }
    if (!firstMajority[s] && shares[s] > 0.5) firstMajority[s] = generation;
    warmUp[s].add(shares[s]);
  }
}

void RunTally::addWindowGeneration(const StrategyShares& shares, double payoffPerGame,
                                   std::span<const StrategyShares> groups) {
  for (std::size_t s = 0; s < shares.size(); ++s) share[s].add(shares[s]);
  payoff.add(payoffPerGame);
  // Adds 1 for each leader, so tied strategies are all credited and their counts can sum to more
  // than the window.
  for (std::size_t s = 0; s < shares.size(); ++s) generationsLed[s] += leads(shares, s);
  const StrategyShares spread = groupSpread(groups);
  // Only a sum; the metric divides it by the window's generations.
  for (std::size_t s = 0; s < shares.size(); ++s) groupSpreadSum[s] += spread[s];
}

void RunTally::addLastGeneration(const StrategyShares& shares,
                                 std::span<const StrategyShares> groups) {
  finalShare = shares;
  finalMajorityGroups = majorityGroups(groups);
}

std::size_t RunTally::windowLeader() const {
  std::size_t leader = 0;
  for (std::size_t s = 1; s < share.size(); ++s) {
    // Unlike leads, this names a single strategy: the strict comparison leaves a tie with the
    // lower index.
    if (share[s].mean > share[leader].mean) leader = s;
  }
  return leader;
}

std::optional<std::int64_t> RunTally::warmUpEnd() const {
  std::int64_t latest = 0;
  for (const MserFive& series : warmUp) {
    const std::optional<std::int64_t> end = series.truncation();
    // One series without a truncation point leaves the whole run without a warm-up end.
    if (!end) return std::nullopt;
    latest = std::max(latest, *end);
  }
  return latest;
}

}  // namespace quillmere
