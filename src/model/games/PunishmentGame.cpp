// One pass of pair games in the punishment mode.
#include "model/games/PunishmentGame.h"

#include "model/Select.h"

namespace quillmere {

void playPunishmentGame(CGroup& group, const PassRoster& roster, const Pairing& pairing,
                        Random& rng) {
  // With every Sharer charged and nothing to pay, the pass only moves the generator.
  const bool passOnlyDraws = roster.secondOrderProb >= 1.0 && roster.negSecondOrderCost == 0.0;
  const auto playPair = [&](CAgent& first, CAgent& second, Draws& draws) {
    const PairRule& rule = roster.rules[first.strategy * 3 + second.strategy];
    // The fight's or the contest's draw, where the rule takes one; then the payoffs.
    const bool won = draws.drawIf(rule.drawsOutcome) < rule.winsBelow;
    first.payoff = first.payoff + rule.pays[won].toFirst;
    second.payoff = second.payoff + rule.pays[won].toSecond;
    // After a contest: the reward when the Punishers won, and the second-order pass.
    // Nobody is paid but after a won contest, so the reward's loop branches on that
    // alone; a branch on `won` would be a coin toss in every fight.
    rewardPunishers(group, roster, selectIf(won, rule.paidIfWon, 0));
    if (passOnlyDraws) {
      draws.skip(rule.passDraws);
    } else if (rule.contest) {
      secondOrderPunishment(group, roster, draws);
    }
  };
  // A pair takes at most its own draw and one per Sharer in the second-order pass.
  forEachPair(group, pairing, rng, 1 + roster.sharerCount, playPair);
}

}  // namespace quillmere
