// The roster of a group's passes and the rules of the pairs.
#include "model/PassRoster.h"

namespace quillmere {

namespace {

constexpr std::int32_t pairOf(std::int32_t first, std::int32_t second) {
  return first * 3 + second;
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
  for (PairRule& rule : rules) {
    for (Payoffs& payoffs : rule.pays) payoffs = {V * 0.5, V * 0.5};
  }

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

  // A Grabber takes V from a Sharer; in the property game not when the Sharer owns
  // clearly, and then they split.
  withGrabber(Sharer, {V, 0.0}, {V, 0.0});

  // A Grabber meeting a Punisher starts a contest, after which the second-order pass
  // runs; in the property game not when the Punisher owns clearly, and then they split.
  withGrabber(Punisher, {V, C}, {C, 0.0});  // the Punishers' shares are paid apart
  for (PairRule* contest : {&rules[pairOf(Grabber, Punisher)], &rules[pairOf(Punisher, Grabber)]}) {
    contest->drawsOutcome = true;
    contest->winsBelow = winProbability;
    contest->contest = true;
    contest->paidIfWon = punisherCount;
    contest->passDraws = sharerCount;
  }
}

void PassRoster::withGrabber(std::int32_t other, Payoffs lost, Payoffs won) {
  PairRule& grabberFirst = rules[pairOf(Grabber, other)];
  PairRule& grabberSecond = rules[pairOf(other, Grabber)];
  grabberFirst.pays[PairRule::kLost] = lost;
  grabberFirst.pays[PairRule::kWon] = won;
  grabberSecond.pays[PairRule::kLost] = {lost.toSecond, lost.toFirst};
  grabberSecond.pays[PairRule::kWon] = {won.toSecond, won.toFirst};
  grabberFirst.drawsOwner = grabberSecond.drawsOwner = true;
  // The ambiguity is asked when the other member owns: the second player, or the first.
  grabberFirst.asksAmbiguity[0] = true;
  grabberSecond.asksAmbiguity[1] = true;
}

}  // namespace quillmere
