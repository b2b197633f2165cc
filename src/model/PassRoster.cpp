// The roster of a group's passes, the rules of the pairs, and the second-order pass.
#include "model/PassRoster.h"

#include <utility>

namespace quillmere {

namespace {

constexpr std::int32_t pairOf(std::int32_t first, std::int32_t second) {
  return first * 3 + second;
}

// The rule of a pair in the other order: payoffs and owners change places, while a draw
// won stays with the side it names.
PairRule mirrored(PairRule rule) {
  for (Payoffs& payoffs : rule.pays) std::swap(payoffs.toFirst, payoffs.toSecond);
  std::swap(rule.pays[PairRule::kSecondOwns], rule.pays[PairRule::kFirstOwns]);
  std::swap(rule.asksAmbiguity[0], rule.asksAmbiguity[1]);
  return rule;
}

void chargeSharer(CGroup& group, const PassRoster& roster, CAgent& sharer) {
  sharer.payoff = sharer.payoff + roster.negSecondOrderCost;
  const double punisherCost = (roster.negSecondOrderCost / roster.nP) * 0.5;
  for (std::int32_t k = 0; k < roster.punisherCount; ++k) {
    CAgent& member = group.agents[roster.punishers[k]];
    member.payoff = member.payoff + punisherCost;
  }
}

}  // namespace

PassRoster::PassRoster(const CGroup& group, const ModelParameters& parameters)
    : nP(group.size * group.freqPunisher),
      nG(group.size * group.freqGrabber),
      ambiguity(parameters.ambiguity),
      secondOrderProb(parameters.secondOrderProb),
      negSecondOrderCost(-parameters.secondOrderCost) {
  const double V = parameters.V;
  // Negated as a double: the smallest 32-bit C has no 32-bit negative.
  const double C = -static_cast<double>(parameters.fightCost);
  winProbability = nP != 0.0 ? nP / (nP + nG) - parameters.winConstant : 0.0;
  punisherShare = V / nP;
  // Every index is written and only the matching ones are counted: no branch to miss.
  for (std::int32_t i = 0; i < group.size; ++i) {
    const std::int32_t strategy = group.agents[i].strategy;
    punishers[punisherCount] = i;
    punisherCount += strategy == Punisher;
    sharers[sharerCount] = i;
    sharerCount += strategy == Sharer;
  }

  // Every pair without a Grabber splits V and draws nothing. C below is what a loser adds.
  PairRule split;
  for (Payoffs& payoffs : split.pays) payoffs = {V * 0.5, V * 0.5};
  for (PairRule& rule : rules) rule = split;

  // Two Grabbers fight; in the property game they fight only over an ambiguous ownership,
  // and a clear owner takes V.
  PairRule& grabbers = rules[pairOf(Grabber, Grabber)];
  grabbers.drawsOutcome = true;
  grabbers.winsBelow = 0.5;
  grabbers.pays[PairRule::kLost] = {C, V};
  grabbers.pays[PairRule::kWon] = {V, C};
  grabbers.drawsOwner = true;
  grabbers.asksAmbiguity[0] = grabbers.asksAmbiguity[1] = true;
  grabbers.pays[PairRule::kSecondOwns] = {0.0, V};
  grabbers.pays[PairRule::kFirstOwns] = {V, 0.0};

  // The rows below are written with the Grabber first. A Grabber takes V from a Sharer; in
  // the property game not when the Sharer owns clearly, and then they split.
  PairRule sharer = split;
  sharer.pays[PairRule::kLost] = sharer.pays[PairRule::kWon] = {V, 0.0};
  sharer.drawsOwner = true;
  sharer.asksAmbiguity[0] = true;  // the Sharer owns
  rules[pairOf(Grabber, Sharer)] = sharer;
  rules[pairOf(Sharer, Grabber)] = mirrored(sharer);

  // A Grabber meeting a Punisher starts a contest, after which the second-order pass
  // runs; in the property game not when the Punisher owns clearly, and then they split.
  PairRule punisher = split;
  punisher.drawsOutcome = true;
  punisher.winsBelow = winProbability;
  punisher.contest = true;
  punisher.paidIfWon = punisherCount;
  punisher.passDraws = sharerCount;
  punisher.pays[PairRule::kLost] = {V, C};
  punisher.pays[PairRule::kWon] = {C, 0.0};  // the Punishers' shares are paid apart
  punisher.drawsOwner = true;
  punisher.asksAmbiguity[0] = true;  // the Punisher owns
  rules[pairOf(Grabber, Punisher)] = punisher;
  rules[pairOf(Punisher, Grabber)] = mirrored(punisher);
}

void secondOrderPunishment(CGroup& group, const PassRoster& roster, Draws& draws) {
  if (roster.secondOrderProb < 1.0) {
    for (std::int32_t j = 0; j < roster.sharerCount; ++j) {
      if (draws.Uniform01() < roster.secondOrderProb) {
        chargeSharer(group, roster, group.agents[roster.sharers[j]]);
      }
    }
    return;
  }
  // Every draw is below 1, so every Sharer is charged: the draws only move the generator.
  draws.skip(roster.sharerCount);
  // Payoffs start at +0.0 and so never become -0.0: adding a zero cost changes none.
  if (roster.negSecondOrderCost == 0.0) return;
  for (std::int32_t j = 0; j < roster.sharerCount; ++j) {
    chargeSharer(group, roster, group.agents[roster.sharers[j]]);
  }
}

}  // namespace quillmere
