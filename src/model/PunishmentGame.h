// The punishment game, and the contest and second-order pass the property game shares.
#pragma once

#include "model/CGroup.h"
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

// The first player of every pair, the lower-indexed member, in index order; the count.
std::int32_t listFirstPlayers(const CGroup& group, std::int32_t* firstPlayers);

// Plays every pair once, the lower-indexed member first, in the order of that member.
// Every member ends handled.
template <typename PlayPair>
void forEachPair(CGroup& group, PlayPair playPair) {
  std::int32_t firstPlayers[kMemberSlots];
  const std::int32_t pairs = listFirstPlayers(group, firstPlayers);
  for (std::int32_t k = 0; k < pairs; ++k) {
    CAgent& first = group.agents[firstPlayers[k]];
    playPair(first, group.agents[first.partner]);
  }
  for (std::int32_t i = 0; i < group.size; ++i) group.agents[i].handled = true;
}

// One pass of games; the roster holds the group's current strategies.
void playPunishmentGame(CGroup& group, const PassRoster& roster, Random& rng);
void playPunishmentGame(CGroup& group, Random& rng);

}  // namespace quillmere
