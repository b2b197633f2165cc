// Conformist model choice and payoff-biased imitation inside one group.
#pragma once

#include <algorithm>
#include <cstdint>

#include "model/CGroup.h"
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

  // A random member of the strategy's list, drawn only when `take`.
  template <typename Source>
  std::int32_t drawIf(bool take, std::int32_t strategy, Source& rng) const {
    return members[strategy][static_cast<std::int32_t>(rng.drawIf(take) * count[strategy])];
  }
};

// The draws below come from the generator itself or from a Draws stretch of it.

// The model of a member: itself when it draws its own strategy, otherwise a random holder
// of the drawn strategy, which takes a second draw.
template <typename Source>
std::int32_t chooseModel(const ConformistChoice& choice, const StrategyLists& lists,
                         std::int32_t ownStrategy, std::int32_t self, Source& rng) {
  const std::int32_t chosen = choice.choose(rng.Uniform01());
  const bool other = chosen != ownStrategy;
  const std::int32_t model = lists.drawIf(other, chosen, rng);
  return selectIf(other, model, self);
}

// Whether a member copies its model: only a strictly better-paid model, with a chance
// equal to the difference; the draw is taken only then.
template <typename Source>
bool imitates(const CAgent& member, bool isSelf, const CAgent& model, Source& rng) {
  const bool better = !isSelf & (model.payoff > member.payoff);
  const double d = model.payoff - member.payoff;
  return better & (rng.drawIf(better) < d);
}

void updateStrategies(CGroup& group, Random& rng);

}  // namespace quillmere
