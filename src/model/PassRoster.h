// What both pair games share: the roster of a group's passes, the rule of every pair of
// strategies, the reward of a contest won and the second-order punishment pass.
#pragma once

#include <cstdint>

#include "model/CGroup.h"
#include "model/ModelParameters.h"
#include "model/Random.h"

namespace quillmere {

// What the two members of a pair add to their payoffs.
struct Payoffs {
  double toFirst;
  double toSecond;
};

// How a pair of strategies plays, by pair (first strategy x 3 + second strategy): which
// draws it takes and what each outcome pays. A table read instead of branches on random
// strategies, which the processor would mostly guess wrong.
struct PairRule {
  // The outcomes: the punishment game's, by whether the pair's draw went to the
  // first-named side (the first player in a fight, the Punishers in a contest), and the
  // property game's clear ownership, respected, by which member owns.
  enum Outcome : std::int32_t { kLost, kWon, kSecondOwns, kFirstOwns };

  // Punishment game: a fight or a contest takes one draw, which goes to the first-named
  // side below `winsBelow`. A pair without a draw reads one it does not take, which 0
  // never exceeds, and so ends kLost.
  bool drawsOutcome = false;
  double winsBelow = 0.0;
  bool contest = false;        // followed by the second-order pass
  std::int32_t paidIfWon = 0;  // Punishers paid when a contest's draw is won
  std::int32_t passDraws = 0;  // draws of the second-order pass that follows
  // Property game: a pair with a Grabber draws its owner, and asks about the ambiguity of
  // the ownership by who owns (index kFirstOwns - kSecondOwns, so 1 when the first owns).
  bool drawsOwner = false;
  bool asksAmbiguity[2] = {false, false};
  // By outcome. Adding +0.0 leaves a payoff as it is, since payoffs are never -0.0.
  Payoffs pays[4];
};

// What the passes of a generation read again and again: strategies and shares do not
// change during the games of a generation.
struct PassRoster {
  PassRoster(const CGroup& group, const ModelParameters& parameters);

  double nP;              // Punishers as a real: size x share
  double nG;              // Grabbers as a real
  double winProbability;  // of the Punishers in a contest; not clamped
  double punisherShare;   // V / nP, what each Punisher gets of a contest won
  double ambiguity;
  double secondOrderProb;
  double negSecondOrderCost;  // minus the cost of second-order punishment
  std::int32_t punishers[kMemberSlots];
  std::int32_t punisherCount = 0;
  std::int32_t sharers[kMemberSlots];
  std::int32_t sharerCount = 0;
  PairRule rules[9];

 private:
  // A Grabber and the `other` strategy in both orders: the punishment game's outcomes as
  // {to the Grabber, to the other}; in the property game the owner is drawn, and the
  // ambiguity when the other owns.
  void withGrabber(std::int32_t other, Payoffs lost, Payoffs won);
};

// The Punishers won a contest: each of the roster's first `count` Punishers, in index
// order, gets its share of V. The count is the roster's, or 0 to pay nobody without a
// branch at the call.
inline void rewardPunishers(CGroup& group, const PassRoster& roster, std::int32_t count) {
  for (std::int32_t k = 0; k < count; ++k) {
    CAgent& member = group.agents[roster.punishers[k]];
    member.payoff = member.payoff + roster.punisherShare;
  }
}

// A Sharer pays the second-order cost, and the Punishers share half of it.
inline void chargeSharer(CGroup& group, const PassRoster& roster, CAgent& sharer) {
  sharer.payoff = sharer.payoff + roster.negSecondOrderCost;
  const double punisherCost = (roster.negSecondOrderCost / roster.nP) * 0.5;
  for (std::int32_t k = 0; k < roster.punisherCount; ++k) {
    CAgent& member = group.agents[roster.punishers[k]];
    member.payoff = member.payoff + punisherCost;
  }
}

// Each Sharer is charged on a draw below the second-order probability, one draw each.
// Inline, so that the games keep their stretch of draws in registers across it.
inline void secondOrderPunishment(CGroup& group, const PassRoster& roster, Draws& draws) {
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
