// Population-wide sums of the groups' strategy shares, read by the log and the charts.
#pragma once

#include <array>
#include <cstdint>

#include "model/CGroup.h"

namespace quillmere {

struct StrategySums {
  double grabber = 0.0;
  double sharer = 0.0;
  double punisher = 0.0;
};

// Sums over groups 0 .. nGroups-1 in index order.
inline StrategySums strategySums(const GroupArray& groups, std::int32_t nGroups) {
  StrategySums sums;
  for (std::int32_t g = 0; g < nGroups; ++g) {
    sums.punisher = sums.punisher + groups[g].freqPunisher;
    sums.grabber = sums.grabber + groups[g].freqGrabber;
    sums.sharer = sums.sharer + groups[g].freqSharer;
  }
  return sums;
}

// The population's shares of Grabbers, Sharers and Punishers as the log shows them: the mean
// of the groups' shares.
inline std::array<double, 3> populationShares(const StrategySums& sums, std::int32_t nGroups) {
  return {sums.grabber / nGroups, sums.sharer / nGroups, sums.punisher / nGroups};
}

// The average payoff per game of a generation: the groups' mean payoffs summed in group order,
// divided by the groups and the games per generation (in a double: the product of two
// accepted counts may not fit 32 bits).
inline double payoffPerGame(const GroupArray& groups, std::int32_t nGroups,
                            std::int32_t gamesPerGeneration) {
  double sum = 0.0;
  for (std::int32_t g = 0; g < nGroups; ++g) sum = sum + groups[g].meanPayoff;
  return sum / (static_cast<double>(nGroups) * gamesPerGeneration);
}

}  // namespace quillmere
