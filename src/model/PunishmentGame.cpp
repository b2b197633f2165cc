// One pass of pair games in the punishment mode.
#include "model/PunishmentGame.h"

#include "model/Select.h"

namespace quillmere {

PairPayoffs::PairPayoffs(const CGroup& group) {
  const double V = group.resourceValue;
  const double C = group.negFightCost;
  const double half = V * 0.5;
  const auto set = [this](std::int32_t a, std::int32_t b, Column column, double toFirst,
                          double toSecond) {
    first[a * 3 + b][column] = toFirst;
    second[a * 3 + b][column] = toSecond;
  };
  for (std::int32_t a = 0; a < 3; ++a) {
    for (std::int32_t b = 0; b < 3; ++b) {
      for (const Column column : {kLost, kWon, kSecondOwns, kFirstOwns}) {
        set(a, b, column, half, half);
      }
    }
  }
  set(Grabber, Grabber, kLost, C, V);
  set(Grabber, Grabber, kWon, V, C);
  set(Grabber, Grabber, kSecondOwns, 0.0, V);
  set(Grabber, Grabber, kFirstOwns, V, 0.0);
  for (const Column column : {kLost, kWon}) {
    set(Grabber, Sharer, column, V, 0.0);
    set(Sharer, Grabber, column, 0.0, V);
  }
  set(Grabber, Punisher, kLost, V, C);
  set(Grabber, Punisher, kWon, C, 0.0);  // the Punishers' shares are paid apart
  set(Punisher, Grabber, kLost, C, V);
  set(Punisher, Grabber, kWon, 0.0, C);
}

PassRoster::PassRoster(const CGroup& group)
    : nP(group.size * group.freqPunisher),
      nG(group.size * group.freqGrabber),
      pairPayoffs(group) {
  winProbability = nP != 0.0 ? nP / (nP + nG) - group.winConstant : 0.0;
  punisherShare = group.resourceValue / nP;
  // Every index is written and only the matching ones are counted: no branch to miss.
  for (std::int32_t i = 0; i < group.size; ++i) {
    const std::int32_t strategy = group.agents[i].strategy;
    punishers[punisherCount] = i;
    punisherCount += strategy == Punisher;
    sharers[sharerCount] = i;
    sharerCount += strategy == Sharer;
  }
  pairRules[PairPayoffs::kFight] = {0.5, 1, false, 0, 0};
  const PairRule contest{winProbability, 1, true, punisherCount, sharerCount};
  pairRules[PairPayoffs::kGrabberFirstContest] = contest;
  pairRules[PairPayoffs::kPunisherFirstContest] = contest;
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

// The draws come from the generator itself or from a Draws stretch of it.
template <typename Source>
void chargeSharers(CGroup& group, const PassRoster& roster, Source& rng) {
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

template <typename Source>
void playPairs(CGroup& group, const PassRoster& roster, const Pairing& pairing, Source& rng) {
  const PairPayoffs& payoffs = roster.pairPayoffs;
  // With every Sharer charged and nothing to pay, the pass only moves the generator.
  const bool passOnlyDraws = group.secondOrderProb >= 1.0 && group.negSecondOrderCost == 0.0;
  forEachPair(group, pairing, [&](CAgent& first, CAgent& second) {
    const std::int32_t pair = first.strategy * 3 + second.strategy;
    const PairRule& rule = roster.pairRules[pair];
    const bool won = rng.drawIf(rule.draws != 0) < rule.winsBelow;
    first.payoff = first.payoff + payoffs.first[pair][won];
    second.payoff = second.payoff + payoffs.second[pair][won];
    // Nobody is paid but after a won contest, so the reward's loop branches on that alone;
    // a branch on `won` would be a coin toss in every fight.
    rewardPunishers(group, roster, selectIf(won, rule.paidIfWon, 0));
    if (passOnlyDraws) {
      rng.skip(rule.sharers);
    } else if (rule.contest) {
      chargeSharers(group, roster, rng);
    }
  });
}

}  // namespace

void secondOrderPunishment(CGroup& group, const PassRoster& roster, Random& rng) {
  chargeSharers(group, roster, rng);
}

void secondOrderPunishment(CGroup& group, const PassRoster& roster, Draws& draws) {
  chargeSharers(group, roster, draws);
}

void playPunishmentGame(CGroup& group, const PassRoster& roster, const Pairing& pairing,
                        Random& rng) {
  // A pair takes at most its own draw and one per Sharer in the second-order pass; when
  // the pass is sure to fit one stretch, its draws are read in place.
  const std::int64_t most = std::int64_t{pairing.count} * (1 + roster.sharerCount);
  if (most <= Random::kMaxSkip) {
    Draws draws(rng, static_cast<std::int32_t>(most));
    playPairs(group, roster, pairing, draws);
  } else {
    playPairs(group, roster, pairing, rng);
  }
}

void playPunishmentGame(CGroup& group, Random& rng) {
  playPunishmentGame(group, PassRoster(group), listPairs(group), rng);
  markHandled(group);
}

}  // namespace quillmere
