// Group competition: match neighbours, hold one contest per pair, move the spoils.
#include "model/GroupCompetition.h"

#include "model/Torus.h"

namespace quillmere {

namespace {

void clearPaired(GroupArray& groups, std::int32_t n) {
  for (std::int32_t g = 0; g < n; ++g) groups[g].paired = false;
}

// A greedy matching: the walk starts at a random group, so no fixed index has first choice each
// time, and each group still free picks at random among its free neighbours. The opponent links
// are set both ways.
void matchNeighbours(GroupArray& groups, std::int32_t n, Random& rng) {
  const std::int32_t side = gridSide(n);
  const std::int32_t offset = rng.RandomInt(n);
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t g = wrapIndex(i + offset, n);
    if (groups[g].paired) continue;
    std::int32_t candidates[4];
    std::int32_t m = 0;
    for (const std::int32_t h : competitionNeighbours(g, side, n)) {
      if (!groups[h].paired) candidates[m++] = h;
    }
    // With every neighbour taken the group sits this competition out and keeps its contest flags
    // as they were.
    if (m == 0) continue;
    const std::int32_t h = candidates[rng.RandomInt(m)];
    groups[h].paired = true;
    groups[h].opponent = g;
    groups[g].paired = true;
    groups[g].opponent = h;
  }
}

// The better group wins with probability one half plus a third of the difference;
// with equal means the higher-indexed group j wins on a draw below one half.
bool lowerIndexWins(const CGroup& i, const CGroup& j, Random& rng) {
  // With d = 0.6, i wins with probability 0.5 + 0.2 = 0.7. With d = -0.6, 0.7 is j's chance, hence
  // the negation below. From a difference of 1.5 on, p reaches 1 and the better group is certain
  // to win.
  const double d = i.meanPayoff - j.meanPayoff;
  if (d > 0) {
    const double p = 0.5 + d * (1.0 / 3.0);
    return rng.Uniform01() < p;
  }
  const double p = 0.5 - d * (1.0 / 3.0);
  return !(rng.Uniform01() < p);
}

// The spoils change the members' payoffs but not meanPayoff, which keeps the value the contest was
// decided on.
void settleContest(GroupArray& groups, std::int32_t winner, std::int32_t loser,
                   const ModelParameters& parameters) {
  groups[winner].victorious = true;
  groups[winner].conquered = loser;
  gainSpoils(groups[winner], parameters);
  groups[loser].undefeated = false;
  groups[loser].conqueror = winner;
  paySpoils(groups[loser], parameters);
}

}  // namespace

// With 10 cows and a loss of 0.2 each winner gains 8 while each loser pays the full 10, so 2 per
// pair of members vanish.
void gainSpoils(CGroup& group, const ModelParameters& parameters) {
  group.addToPayoffs(group.size, (1 - parameters.deadWeightLoss) * parameters.cows);
}

// There is no floor, so a payoff can turn negative.
void paySpoils(CGroup& group, const ModelParameters& parameters) {
  for (std::int32_t i = 0; i < group.size; ++i) {
    group.agents[i].payoff = group.agents[i].payoff - parameters.cows;
  }
}

void groupCompetition(GroupArray& groups, const ModelParameters& parameters, Random& rng) {
  const std::int32_t n = parameters.nGroups;
  clearPaired(groups, n);
  matchNeighbours(groups, n, rng);
  for (std::int32_t i = 0; i < n; ++i) {
    if (!groups[i].paired) continue;
    const std::int32_t j = groups[i].opponent;
    // Clearing both marks makes the loop pass over the partner later, so each pair is settled
    // once, at its lower index.
    groups[i].paired = false;
    groups[j].paired = false;
    if (lowerIndexWins(groups[i], groups[j], rng)) {
      settleContest(groups, i, j, parameters);
    } else {
      settleContest(groups, j, i, parameters);
    }
  }
  clearPaired(groups, n);
}

}  // namespace quillmere
