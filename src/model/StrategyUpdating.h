// Conformist model choice and payoff-biased imitation inside one group.
#pragma once

#include <algorithm>
#include <cstdint>

#include "model/CGroup.h"
#include "model/ModelParameters.h"
#include "model/Random.h"
#include "model/Select.h"

namespace quillmere {

// Chances of choosing Grabber and Sharer as the model strategy; Punisher takes the rest.
struct ConformistChoice {
  double qG;
  double qS;

  // Grabber below qG, Sharer below qG + qS, Punisher above; counted, not branched.
  std::int32_t choose(double u) const { return (u >= qG) + (u >= qG + qS); }
};

// Each share raised to the power conformism by repeated multiplication.
ConformistChoice conformistChoice(double freqGrabber, double freqSharer, double freqPunisher,
                                  double conformism);

// Member indices of each strategy, in ascending order.
struct StrategyLists {
  // Members 0 .. n-1 of the group: Grabbers and Sharers by their codes, every other code
  // to the Punishers.
  StrategyLists(const CGroup& group, std::int32_t n) {
    // Entry 0 is set so that a draw not taken reads a defined index even from an empty list.
    members[0][0] = members[1][0] = members[2][0] = 0;
    // The counts stay in registers: a count read back by a computed index would wait for
    // the write of the member before.
    std::int32_t grabbers = 0;
    std::int32_t sharers = 0;
    std::int32_t punishers = 0;
    for (std::int32_t i = 0; i < n; ++i) {
      const auto list =
          static_cast<std::int32_t>(std::min<std::uint32_t>(group.agents[i].strategy, 2));
      members[list][selectIf(list == Grabber, grabbers,
                             selectIf(list == Sharer, sharers, punishers))] = i;
      grabbers += list == Grabber;
      sharers += list == Sharer;
      punishers += list == Punisher;
    }
    count[Grabber] = grabbers;
    count[Sharer] = sharers;
    count[Punisher] = punishers;
  }

  std::int32_t members[3][kMemberSlots];
  std::int32_t count[3];
};

// The models of `count` members in slot order: each draws a strategy by the conformist
// choice and, when it is not its own, a random holder of it from the lists, which takes a
// second draw; otherwise the member is its own model, named by `firstSelf` + its position.
void chooseModels(const ConformistChoice& choice, const StrategyLists& lists, CAgent* members,
                  std::int32_t count, std::int32_t firstSelf, Random& rng);

// Whether a member copies its model: only a strictly better-paid model, with a chance
// equal to the difference; the draw is taken only then.
inline bool imitates(const CAgent& member, bool isSelf, const CAgent& model, Draws& draws) {
  const bool better = !isSelf & (model.payoff > member.payoff);
  const double d = model.payoff - member.payoff;
  return better & (draws.drawIf(better) < d);
}

// Every member of the group picks a model and may copy it; adoptions are staged and
// committed together. Reads the run's conformism and base line.
void updateStrategies(CGroup& group, const ModelParameters& parameters, Random& rng);

}  // namespace quillmere
