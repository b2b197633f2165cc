// One pass of pair games in the punishment mode.
#include "model/PunishmentGame.h"

namespace quillmere {

ContestOdds contestOdds(const CGroup& group) {
  const double nP = group.size * group.freqPunisher;
  const double nG = group.size * group.freqGrabber;
  const double p = nP != 0.0 ? nP / (nP + nG) - group.winConstant : 0.0;
  return {nP, nG, p};
}

void punishmentContest(CGroup& group, const ContestOdds& odds, CAgent& grabber, CAgent& punisher,
                       Random& rng) {
  if (rng.Uniform01() < odds.winProbability) {
    grabber.payoff = grabber.payoff + group.negFightCost;
    const double share = group.resourceValue / odds.nP;
    for (std::int32_t k = 0; k < group.size; ++k) {
      if (group.agents[k].strategy == Punisher) group.agents[k].payoff = group.agents[k].payoff + share;
    }
  } else {
    grabber.payoff = grabber.payoff + group.resourceValue;
    punisher.payoff = punisher.payoff + group.negFightCost;
  }
}

void fight(const CGroup& group, CAgent& first, CAgent& second, Random& rng) {
  if (rng.Uniform01() < 0.5) {
    first.payoff = first.payoff + group.resourceValue;
    second.payoff = second.payoff + group.negFightCost;
  } else {
    first.payoff = first.payoff + group.negFightCost;
    second.payoff = second.payoff + group.resourceValue;
  }
}

void secondOrderPunishment(CGroup& group, double nP, Random& rng) {
  for (std::int32_t j = 0; j < group.size; ++j) {
    if (group.agents[j].strategy != Sharer) continue;
    if (rng.Uniform01() < group.secondOrderProb) {
      group.agents[j].payoff = group.agents[j].payoff + group.negSecondOrderCost;
      const double punisherCost = (group.negSecondOrderCost / nP) * 0.5;
      for (std::int32_t k = 0; k < group.size; ++k) {
        if (group.agents[k].strategy == Punisher) {
          group.agents[k].payoff = group.agents[k].payoff + punisherCost;
        }
      }
    }
  }
}

namespace {

void split(const CGroup& group, CAgent& first, CAgent& second) {
  first.payoff = first.payoff + group.resourceValue * 0.5;
  second.payoff = second.payoff + group.resourceValue * 0.5;
}

void playPair(CGroup& group, const ContestOdds& odds, CAgent& first, CAgent& second, Random& rng) {
  const std::int32_t a = first.strategy;
  const std::int32_t b = second.strategy;
  if (a == Grabber && b == Grabber) {
    fight(group, first, second, rng);
  } else if (a == Grabber && b == Sharer) {
    first.payoff = first.payoff + group.resourceValue;
  } else if (a == Sharer && b == Grabber) {
    second.payoff = second.payoff + group.resourceValue;
  } else if (a == Grabber || b == Grabber) {
    CAgent& grabber = a == Grabber ? first : second;
    CAgent& punisher = a == Grabber ? second : first;
    punishmentContest(group, odds, grabber, punisher, rng);
    secondOrderPunishment(group, odds.nP, rng);
  } else {
    split(group, first, second);
  }
}

}  // namespace

void playPunishmentGame(CGroup& group, Random& rng) {
  const ContestOdds odds = contestOdds(group);
  for (std::int32_t i = 0; i < group.size; ++i) group.agents[i].handled = false;
  for (std::int32_t i = 0; i < group.size; ++i) {
    CAgent& first = group.agents[i];
    if (first.handled) continue;
    CAgent& second = group.agents[first.partner];
    first.handled = true;
    second.handled = true;
    playPair(group, odds, first, second, rng);
  }
}

}  // namespace quillmere
