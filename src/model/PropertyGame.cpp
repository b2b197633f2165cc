// One pass of pair games in the property-rights mode.
#include "model/PropertyGame.h"

#include "model/PunishmentGame.h"
#include "model/Select.h"

namespace quillmere {

namespace {

// A pair with a Grabber draws its owner; the ambiguity of the ownership is drawn between
// two Grabbers and where the other member owns. Clear ownership is respected there; an
// owning Grabber, an ambiguous ownership and a pair without a Grabber give the punishment
// game's outcome. Worked out without branches on the random strategies and draws.
template <typename Source>
void playPairs(CGroup& group, const PassRoster& roster, const Pairing& pairing, Source& rng) {
  const PairPayoffs& payoffs = roster.pairPayoffs;
  // The second-order pass follows a contest here only when punishing costs something.
  const bool chargesSharers = group.negSecondOrderCost < 0.0;
  forEachPair(group, pairing, [&](CAgent& first, CAgent& second) {
    const std::int32_t pair = first.strategy * 3 + second.strategy;
    const bool firstGrabs = first.strategy == Grabber;
    const bool secondGrabs = second.strategy == Grabber;
    const bool grabbers = firstGrabs & secondGrabs;
    const bool mixed = firstGrabs != secondGrabs;
    const bool withPunisher = (first.strategy == Punisher) | (second.strategy == Punisher);

    const bool firstOwns = rng.drawIf(firstGrabs | secondGrabs) < 0.5;
    const bool grabberOwns = firstOwns == firstGrabs;  // in a mixed pair
    const bool asksAmbiguity = grabbers | (mixed & !grabberOwns);
    const bool ambiguous = asksAmbiguity & (rng.drawIf(asksAmbiguity) < group.ambiguity);

    const bool fight = grabbers & ambiguous;
    const bool contest = mixed & withPunisher & (grabberOwns | ambiguous);
    const double u = rng.drawIf(fight | contest);
    const bool won = (fight & (u < 0.5)) | (contest & (u < roster.winProbability));

    // Where the ambiguity was asked and the ownership is clear, it is respected. The
    // columns of an ownership, like those of a draw's outcome, follow each other.
    const bool respected = asksAmbiguity & !ambiguous;
    const std::int32_t column = selectIf<std::int32_t>(
        respected, PairPayoffs::kSecondOwns + firstOwns, PairPayoffs::kLost + won);
    first.payoff = first.payoff + payoffs.first[pair][column];
    second.payoff = second.payoff + payoffs.second[pair][column];
    rewardPunishers(group, roster, selectIf(contest & won, roster.punisherCount, 0));
    if (chargesSharers) {
      if (contest) secondOrderPunishment(group, roster, rng);
    }
  });
}

}  // namespace

void playPropertyGame(CGroup& group, const PassRoster& roster, const Pairing& pairing,
                      Random& rng) {
  // A pair takes at most three draws and, after a contest at a cost, one per Sharer; when
  // the pass is sure to fit one stretch, its draws are read in place.
  const std::int32_t perPair = 3 + (group.negSecondOrderCost < 0.0 ? roster.sharerCount : 0);
  const std::int64_t most = std::int64_t{pairing.count} * perPair;
  if (most <= Random::kMaxSkip) {
    Draws draws(rng, static_cast<std::int32_t>(most));
    playPairs(group, roster, pairing, draws);
  } else {
    playPairs(group, roster, pairing, rng);
  }
}

void playPropertyGame(CGroup& group, Random& rng) {
  playPropertyGame(group, PassRoster(group), listPairs(group), rng);
  markHandled(group);
}

}  // namespace quillmere
