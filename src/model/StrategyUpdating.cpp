// Strategy updating: every member picks a model by conformism and may copy it.
#include "model/StrategyUpdating.h"

#include <algorithm>
#include <cstdint>

namespace quillmere {

ConformistChoice conformistChoice(double freqGrabber, double freqSharer, double freqPunisher,
                                  double conformism) {
  double wG = 1.0;
  double wS = 1.0;
  double wP = 1.0;
  for (std::int64_t k = 0; k < conformism; ++k) {
    const double nextG = wG * freqGrabber;
    const double nextP = wP * freqPunisher;
    const double nextS = wS * freqSharer;
    // Once a step changes nothing, no later step can: stopping gives the full count's result.
    if (nextG == wG && nextP == wP && nextS == wS) break;
    wG = nextG;
    wP = nextP;
    wS = nextS;
  }
  if (wG + wP + wS == 0.0) {
    // Every weight underflowed: take the limit of ever-larger conformism, in which the
    // strategies with the largest share hold all the weight.
    const double largest = std::max({freqGrabber, freqSharer, freqPunisher});
    wG = freqGrabber == largest ? 1.0 : 0.0;
    wS = freqSharer == largest ? 1.0 : 0.0;
    wP = freqPunisher == largest ? 1.0 : 0.0;
  }
  const double total = wG + wP + wS;
  return {wG / total, wS / total};
}

void chooseModels(const ConformistChoice& choice, const StrategyLists& lists, CAgent* members,
                  std::int32_t count, std::int32_t firstSelf, Random& rng) {
  const auto chosen = [&choice](double u) { return choice.choose(u); };
  const auto chooseModel = [&](std::int32_t i, std::int32_t strategy, const double* u) {
    const bool other = strategy != members[i].strategy;
    // The second draw, taken only for another strategy; entry 0 of an empty list is set.
    const auto entry = static_cast<std::int32_t>(u[1] * lists.count[strategy]);
    members[i].partner = selectIf(other, lists.members[strategy][entry], firstSelf + i);
    return 1 + other;
  };
  walkWithDrawsAhead(rng, count, 2 * count, chosen, chooseModel);
}

void updateStrategies(CGroup& group, const ModelParameters& parameters, Random& rng) {
  const std::int32_t n = group.size;
  auto& members = group.agents;
  group.addToPayoffs(n, parameters.baseLine);
  const StrategyLists lists(group, n);

  const ConformistChoice choice = conformistChoice(group.freqGrabber, group.freqSharer,
                                                   group.freqPunisher, parameters.conformism);
  chooseModels(choice, lists, members.data(), n, 0, rng);
  {
    // Adoptions are staged: every model is read with the strategy it had before the pass.
    Draws draws(rng, n);
    for (std::int32_t i = 0; i < n; ++i) {
      const CAgent& model = members[members[i].partner];
      const bool adopts = imitates(members[i], members[i].partner == i, model, draws);
      members[i].nextStrategy = selectIf(adopts, model.strategy, members[i].strategy);
    }
  }
  for (std::int32_t i = 0; i < n; ++i) members[i].strategy = members[i].nextStrategy;
}

}  // namespace quillmere
