// Conformist model choice and payoff-biased imitation inside one group.
#pragma once

#include "model/CGroup.h"
#include "model/Random.h"

namespace quillmere {

// Chances of choosing Grabber and Sharer as the model strategy; Punisher takes the rest.
struct ConformistChoice {
  double qG;
  double qS;

  std::int32_t choose(double u) const {
    if (u < qG) return Grabber;
    if (u < qG + qS) return Sharer;
    return Punisher;
  }
};

// Each share raised to the power conformism by repeated multiplication.
ConformistChoice conformistChoice(double freqGrabber, double freqSharer, double freqPunisher,
                                  double conformism);

// Member indices of each strategy, in ascending order.
struct StrategyLists {
  std::int32_t members[3][kMemberSlots];
  std::int32_t count[3] = {0, 0, 0};

  void append(std::int32_t strategy, std::int32_t index) {
    const std::int32_t list = strategy == Grabber ? 0 : strategy == Sharer ? 1 : 2;
    members[list][count[list]++] = index;
  }
  std::int32_t draw(std::int32_t strategy, Random& rng) const {
    return members[strategy][rng.RandomInt(count[strategy])];
  }
};

void updateStrategies(CGroup& group, Random& rng);

}  // namespace quillmere
