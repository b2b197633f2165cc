// The punishment game, and the contest and second-order pass the property game shares.
#pragma once

#include "model/CGroup.h"
#include "model/Random.h"

namespace quillmere {

// Punishers and Grabbers as reals (size x share), and the Punishers' winning probability.
struct ContestOdds {
  double nP;
  double nG;
  double winProbability;
};

ContestOdds contestOdds(const CGroup& group);

// Two Grabbers fight: the first player wins on a draw below one half.
void fight(const CGroup& group, CAgent& first, CAgent& second, Random& rng);

// A Grabber meets a Punisher: one draw decides; the loser's side pays.
void punishmentContest(CGroup& group, const ContestOdds& odds, CAgent& grabber, CAgent& punisher,
                       Random& rng);

// Every Sharer is charged, one draw each; the Punishers share half of each charge.
void secondOrderPunishment(CGroup& group, double nP, Random& rng);

void playPunishmentGame(CGroup& group, Random& rng);

}  // namespace quillmere
