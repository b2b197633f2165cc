// One pass of pair games in the property-rights mode.
#include "model/PropertyGame.h"

#include "model/Select.h"

namespace quillmere {

// Each pair takes, as its rule says, the owner draw and the ambiguity draw. A clear
// ownership is respected where the rule asks about it; otherwise the pair plays as in the
// punishment game: its outcome draw, the payoffs, and after a contest the reward and, only
// when punishing costs something, the second-order pass.
void playPropertyGame(CGroup& group, const PassRoster& roster, const Pairing& pairing,
                      Random& rng) {
  const bool chargesSharers = roster.negSecondOrderCost < 0.0;
  // A pair takes at most the owner, ambiguity and outcome draws, then the pass.
  const std::int32_t perPair = 3 + (chargesSharers ? roster.sharerCount : 0);
  forEachPair(group, pairing, rng, perPair, [&](CAgent& first, CAgent& second, Draws& draws) {
    const PairRule& rule = roster.rules[first.strategy * 3 + second.strategy];
    const bool firstOwns = draws.drawIf(rule.drawsOwner) < 0.5;
    const bool asks = rule.asksAmbiguity[firstOwns];
    const bool ambiguous = asks & (draws.drawIf(asks) < roster.ambiguity);
    const bool plays = !asks | ambiguous;
    const bool won = plays & (draws.drawIf(plays & rule.drawsOutcome) < rule.winsBelow);
    const std::int32_t outcome =
        selectIf<std::int32_t>(plays, won, PairRule::kSecondOwns + firstOwns);
    first.payoff = first.payoff + rule.pays[outcome].toFirst;
    second.payoff = second.payoff + rule.pays[outcome].toSecond;
    rewardPunishers(group, roster, selectIf(won, rule.paidIfWon, 0));
    if (chargesSharers) {
      if (plays & rule.contest) secondOrderPunishment(group, roster, draws);
    }
  });
}

}  // namespace quillmere
