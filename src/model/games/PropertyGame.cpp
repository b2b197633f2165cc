// One pass of pair games in the property-rights mode.
#include "model/games/PropertyGame.h"

#include "model/Select.h"

namespace quillmere {

void playPropertyGame(CGroup& group, const PassRoster& roster, const Pairing& pairing,
                      Random& rng) {
  const bool chargesSharers = roster.negSecondOrderCost < 0.0;
  const auto playPair = [&](CAgent& first, CAgent& second, Draws& draws) {
    const PairRule& rule = roster.rules[first.strategy * 3 + second.strategy];
    // The owner draw, and the ambiguity draw where the rule asks for it.
    const bool firstOwns = draws.drawIf(rule.drawsOwner) < 0.5;
    const bool asks = rule.asksAmbiguity[firstOwns];
    const bool ambiguous = asks & (draws.drawIf(asks) < roster.ambiguity);
    // A clear ownership that the rule asks about is respected; otherwise the pair plays
    // as in the punishment game, with the fight's or the contest's draw.
    const bool respected = asks & !ambiguous;
    const bool won = !respected & (draws.drawIf(!respected & rule.drawsOutcome) < rule.winsBelow);
    const std::int32_t outcome =
        selectIf<std::int32_t>(respected, PairRule::kSecondOwns + firstOwns, won);
    first.payoff = first.payoff + rule.pays[outcome].toFirst;
    second.payoff = second.payoff + rule.pays[outcome].toSecond;
    // After a contest: the reward when the Punishers won, and the second-order pass only
    // when punishing costs something.
    rewardPunishers(group, roster, selectIf(won, rule.paidIfWon, 0));
    if (chargesSharers) {
      if (!respected & rule.contest) secondOrderPunishment(group, roster, draws);
    }
  };
  // A pair takes at most the owner, ambiguity and outcome draws, then the pass.
  forEachPair(group, pairing, rng, 3 + (chargesSharers ? roster.sharerCount : 0), playPair);
}

}  // namespace quillmere
