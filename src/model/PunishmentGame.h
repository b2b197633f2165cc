// The punishment game, and the contest and second-order pass the property game shares.
#pragma once

#include "model/CGroup.h"
#include "model/Pairing.h"
#include "model/Random.h"

namespace quillmere {

// What the two members of a pair add to their payoffs, by the pair (first strategy x 3 +
// second strategy) and a column. Columns kLost and kWon hold the punishment game's
// outcome by whether the pair's draw went to the first-named side: the first player in a
// fight, the Punishers in a contest; pairs without a draw read either. Columns
// kSecondOwns and kFirstOwns hold the property game's outcome of a clear ownership that is
// respected: between two Grabbers the owner takes V, elsewhere the pair splits.
// A table read instead of branches on random strategies, which the processor would
// mostly mispredict. Adding +0.0 leaves a payoff as it is, since payoffs are never -0.0.
struct PairPayoffs {
  static constexpr std::int32_t kFight = Grabber * 3 + Grabber;
  static constexpr std::int32_t kGrabberFirstContest = Grabber * 3 + Punisher;
  static constexpr std::int32_t kPunisherFirstContest = Punisher * 3 + Grabber;
  enum Column : std::int32_t { kLost, kWon, kSecondOwns, kFirstOwns };

  explicit PairPayoffs(const CGroup& group);

  double first[9][4];
  double second[9][4];
};

// How a pair of the punishment game is settled, by the pair (first strategy x 3 + second
// strategy): a fight and a contest take one draw, which goes to the first-named side below
// `winsBelow` (0.5 in a fight, p in a contest); a pair without a draw reads one it does
// not take, which 0 never exceeds. A contest won pays the roster's Punishers, and a
// contest is followed by the second-order pass over the Sharers.
struct PairRule {
  double winsBelow = 0.0;
  std::int32_t draws = 0;
  bool contest = false;
  std::int32_t paidIfWon = 0;  // Punishers paid when the draw is won
  std::int32_t sharers = 0;    // Sharers of the second-order pass that follows
};

// What the passes of a generation read again and again: strategies do not change during
// the games of a generation.
struct PassRoster {
  explicit PassRoster(const CGroup& group);

  double nP;              // Punishers as a real: size x share
  double nG;              // Grabbers as a real
  double winProbability;  // of the Punishers in a contest; not clamped
  double punisherShare;   // V / nP, what each Punisher gets of a contest won
  std::int32_t punishers[kMemberSlots];
  std::int32_t punisherCount = 0;
  std::int32_t sharers[kMemberSlots];
  std::int32_t sharerCount = 0;
  PairPayoffs pairPayoffs;
  PairRule pairRules[9];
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

// Every Sharer is charged, one draw each; the Punishers share half of each charge. The
// draws come from the generator or from a Draws stretch of it.
void secondOrderPunishment(CGroup& group, const PassRoster& roster, Random& rng);
void secondOrderPunishment(CGroup& group, const PassRoster& roster, Draws& draws);

// One pass of games over the pairs of a pairing, which has marked every member handled;
// the roster holds the group's current strategies.
void playPunishmentGame(CGroup& group, const PassRoster& roster, const Pairing& pairing,
                        Random& rng);
// One pass over the pairs the partner fields describe; every member ends handled.
void playPunishmentGame(CGroup& group, Random& rng);

}  // namespace quillmere
