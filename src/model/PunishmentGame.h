// The punishment game, and the contest and second-order pass the property game shares.
#pragma once

#include "model/CGroup.h"
#include "model/Pairing.h"
#include "model/Random.h"

namespace quillmere {

// What a pass of games reads again and again; strategies do not change during a pass.
struct PassRoster {
  explicit PassRoster(const CGroup& group);

  double nP;              // Punishers as a real: size x share
  double nG;              // Grabbers as a real
  double winProbability;  // of the Punishers in a contest; not clamped
  std::int32_t punishers[kMemberSlots];
  std::int32_t punisherCount = 0;
  std::int32_t sharers[kMemberSlots];
  std::int32_t sharerCount = 0;
};

// Two Grabbers fight: the first player wins on a draw below one half.
void fight(const CGroup& group, CAgent& first, CAgent& second, Random& rng);

// A Grabber meets a Punisher: one draw decides; the loser's side pays.
void punishmentContest(CGroup& group, const PassRoster& roster, CAgent& grabber, CAgent& punisher,
                       Random& rng);

// Every Sharer is charged, one draw each; the Punishers share half of each charge.
void secondOrderPunishment(CGroup& group, const PassRoster& roster, Random& rng);

// One pass of games over the given pairs; the roster holds the group's current strategies.
void playPunishmentGame(CGroup& group, const PassRoster& roster, const Pairing& pairing,
                        Random& rng);
void playPunishmentGame(CGroup& group, Random& rng);

}  // namespace quillmere
