// One pass of pair games in the punishment mode.
#include "model/PunishmentGame.h"

namespace quillmere {

PassRoster::PassRoster(const CGroup& group)
    : nP(group.size * group.freqPunisher), nG(group.size * group.freqGrabber) {
  winProbability = nP != 0.0 ? nP / (nP + nG) - group.winConstant : 0.0;
  // Every index is written and only the matching ones are counted: no branch to miss.
  for (std::int32_t i = 0; i < group.size; ++i) {
    const std::int32_t strategy = group.agents[i].strategy;
    punishers[punisherCount] = i;
    punisherCount += strategy == Punisher;
    sharers[sharerCount] = i;
    sharerCount += strategy == Sharer;
  }
}

void punishmentContest(CGroup& group, const PassRoster& roster, CAgent& grabber, CAgent& punisher,
                       Random& rng) {
  if (rng.Uniform01() < roster.winProbability) {
    grabber.payoff = grabber.payoff + group.negFightCost;
    const double share = group.resourceValue / roster.nP;
    for (std::int32_t k = 0; k < roster.punisherCount; ++k) {
      CAgent& member = group.agents[roster.punishers[k]];
      member.payoff = member.payoff + share;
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

namespace {

void chargeSharer(CGroup& group, const PassRoster& roster, CAgent& sharer) {
  sharer.payoff = sharer.payoff + group.negSecondOrderCost;
  const double punisherCost = (group.negSecondOrderCost / roster.nP) * 0.5;
  for (std::int32_t k = 0; k < roster.punisherCount; ++k) {
    CAgent& member = group.agents[roster.punishers[k]];
    member.payoff = member.payoff + punisherCost;
  }
}

}  // namespace

void secondOrderPunishment(CGroup& group, const PassRoster& roster, Random& rng) {
  if (group.secondOrderProb < 1.0) {
    for (std::int32_t j = 0; j < roster.sharerCount; ++j) {
      if (rng.Uniform01() < group.secondOrderProb) {
        chargeSharer(group, roster, group.agents[roster.sharers[j]]);
      }
    }
    return;
  }
  // Every draw is below 1, so every Sharer is charged: the draws only move the generator.
  rng.skip(roster.sharerCount);
  // Payoffs start at +0.0 and so never become -0.0: adding a zero cost changes none.
  if (group.negSecondOrderCost == 0.0) return;
  for (std::int32_t j = 0; j < roster.sharerCount; ++j) {
    chargeSharer(group, roster, group.agents[roster.sharers[j]]);
  }
}

namespace {

void playPair(CGroup& group, const PassRoster& roster, CAgent& first, CAgent& second, Random& rng) {
  const std::int32_t a = first.strategy;
  const std::int32_t b = second.strategy;
  if (a == Grabber && b == Grabber) {
    fight(group, first, second, rng);
  } else if ((a == Grabber && b == Punisher) || (a == Punisher && b == Grabber)) {
    CAgent& grabber = a == Grabber ? first : second;
    CAgent& punisher = a == Grabber ? second : first;
    punishmentContest(group, roster, grabber, punisher, rng);
    secondOrderPunishment(group, roster, rng);
  } else {
    // No draw: a Grabber takes from a Sharer, anyone else splits. Selected, not branched
    // on; adding +0.0 leaves a payoff as it is, since payoffs are never -0.0.
    const double V = group.resourceValue;
    first.payoff = first.payoff + (a == Grabber ? V : b == Grabber ? 0.0 : V * 0.5);
    second.payoff = second.payoff + (b == Grabber ? V : a == Grabber ? 0.0 : V * 0.5);
  }
}

}  // namespace

void playPunishmentGame(CGroup& group, const PassRoster& roster, Random& rng) {
  forEachPair(group,
              [&](CAgent& first, CAgent& second) { playPair(group, roster, first, second, rng); });
}

void playPunishmentGame(CGroup& group, Random& rng) {
  playPunishmentGame(group, PassRoster(group), rng);
}

}  // namespace quillmere
