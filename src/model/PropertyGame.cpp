// One pass of pair games in the property-rights mode.
#include "model/PropertyGame.h"

#include "model/PunishmentGame.h"

namespace quillmere {

namespace {

void gain(CAgent& member, double amount) { member.payoff = member.payoff + amount; }

void split(const CGroup& group, CAgent& first, CAgent& second) {
  gain(first, group.resourceValue * 0.5);
  gain(second, group.resourceValue * 0.5);
}

bool ambiguous(const CGroup& group, Random& rng) { return rng.Uniform01() < group.ambiguity; }

// The second-order pass follows a contest here only when punishing costs something.
void contestAndPunish(CGroup& group, const PassRoster& roster, CAgent& grabber, CAgent& punisher,
                      Random& rng) {
  punishmentContest(group, roster, grabber, punisher, rng);
  if (group.negSecondOrderCost < 0.0) secondOrderPunishment(group, roster, rng);
}

// Clear ownership is respected between two Grabbers; ambiguous ownership means a fight.
void grabberPair(CGroup& group, CAgent& first, CAgent& second, bool firstOwns, Random& rng) {
  if (!ambiguous(group, rng)) {
    gain(firstOwns ? first : second, group.resourceValue);
  } else {
    fight(group, first, second, rng);
  }
}

void playPair(CGroup& group, const PassRoster& roster, CAgent& first, CAgent& second, Random& rng) {
  const bool firstGrabs = first.strategy == Grabber;
  const bool secondGrabs = second.strategy == Grabber;
  if (!firstGrabs && !secondGrabs) {
    split(group, first, second);
    return;
  }
  const bool firstOwns = rng.Uniform01() < 0.5;
  if (firstGrabs && secondGrabs) {
    grabberPair(group, first, second, firstOwns, rng);
    return;
  }
  CAgent& grabber = firstGrabs ? first : second;
  CAgent& other = firstGrabs ? second : first;
  const bool grabberOwns = firstOwns == firstGrabs;
  if (other.strategy == Sharer) {
    if (grabberOwns || ambiguous(group, rng)) {
      gain(grabber, group.resourceValue);
    } else {
      split(group, first, second);
    }
  } else if (grabberOwns || ambiguous(group, rng)) {
    contestAndPunish(group, roster, grabber, other, rng);
  } else {
    split(group, first, second);
  }
}

}  // namespace

void playPropertyGame(CGroup& group, const PassRoster& roster, const Pairing& pairing,
                      Random& rng) {
  forEachPair(group, pairing,
              [&](CAgent& first, CAgent& second) { playPair(group, roster, first, second, rng); });
}

void playPropertyGame(CGroup& group, Random& rng) {
  playPropertyGame(group, PassRoster(group), listPairs(group), rng);
  markHandled(group);
}

}  // namespace quillmere
