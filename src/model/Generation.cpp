// The generation step: games, competition, updating or assimilation, mutation, resets.
#include "model/Generation.h"

#include <cassert>

#include "model/Assimilation.h"
#include "model/GroupCompetition.h"
#include "model/PassRoster.h"
#include "model/Select.h"
#include "model/StrategyUpdating.h"
#include "model/games/Pairing.h"
#include "model/games/PropertyGame.h"
#include "model/games/PunishmentGame.h"

namespace quillmere {

// Each member draws; below the rate it mutates, taking a second draw for its new code.
void mutate(CGroup& group, double rate, Random& rng) {
  const auto below = [rate](double u) { return u < rate; };
  // Returns how many draws the member used: one if it keeps its strategy, two if it mutates. u[1]
  // is read either way, but for a member that keeps its strategy that draw is not counted as used.
  const auto mutateMember = [&group](std::int32_t i, bool mutates, const double* u) {
    // Truncation splits the unit interval into thirds: 0.2 gives 0, 0.5 gives 1 and 0.7 gives 2.
    // The old strategy can be drawn again, so a mutation need not change the member.
    const auto drawn = static_cast<std::int32_t>(u[1] * 3);  // taken if it mutates
    group.agents[i].strategy = selectIf(mutates, drawn, group.agents[i].strategy);
    return 1 + mutates;
  };
  // Two draws per member is the most the group can need, reached when all of them mutate.
  walkWithDrawsAhead(rng, group.size, 2 * group.size, below, mutateMember);
}

// Strategies stay, as they are what the next generation starts from.
void resetMembers(CGroup& group) {
  for (std::int32_t i = 0; i < group.size; ++i) {
    group.agents[i].payoff = 0.0;
    group.agents[i].handled = false;
  }
}

// These values also steer a group that meets no opponent: undefeated and not victorious, it
// updates among its own members.
void resetContestFlags(CGroup& group) {
  group.undefeated = true;
  group.victorious = false;
  group.conqueror = 0;
  group.conquered = 0;
  group.paired = false;
}

// The test for 0, which turns competition off, must come first, since a remainder by 0 is
// undefined. An interval of 5 is due in generations 0, 5, 10 and so on.
bool competitionDue(std::int32_t competitionInterval, std::int32_t generation) {
  return competitionInterval != 0 && generation % competitionInterval == 0;
}

namespace {

void playGames(CGroup& group, const ModelParameters& parameters, const GameModeSource& gameMode,
               Random& rng) {
  // Strategies and shares stay as they are through all passes of a generation.
  const PassRoster roster(group, parameters);
  for (std::int32_t pass = 0; pass < parameters.gamesPerGeneration; ++pass) {
    const Pairing pairing = drawPairs(group, rng);
    if (gameMode() == GameMode::Punishment) {
      playPunishmentGame(group, roster, pairing, rng);
    } else {
      playPropertyGame(group, roster, pairing, rng);
    }
  }
  // Taken after the last pass and before any spoils move, so a contest compares what the games
  // alone earned.
  group.computeMeanPayoff();
  group.computeShares();
}

}  // namespace

void runGeneration(GroupArray& groups, const ModelParameters& parameters, std::int32_t generation,
                   const GameModeSource& gameMode, Random& rng) {
  const std::int32_t nGroups = parameters.nGroups;
  assert(nGroups >= 1 && nGroups <= kMaxGroups);
  assert(parameters.groupSize >= 2 && parameters.groupSize <= kMaxGroupSize &&
         parameters.groupSize % 2 == 0);
  CGroup mergedGroup(0, 0);

  for (std::int32_t k = 0; k < nGroups; ++k) playGames(groups[k], parameters, gameMode, rng);

  if (competitionDue(parameters.competitionInterval, generation)) {
    groupCompetition(groups, parameters, rng);
  }

  // Winners wait for the next loop, because assimilateDefeated reads the conqueror's members in
  // place. Had a winner updated or mutated first, its losers would copy the changed strategies.
  for (std::int32_t k = 0; k < nGroups; ++k) {
    CGroup& group = groups[k];
    // Tested before undefeated: a group matched with itself carries both marks of a contest and
    // must count as a winner.
    if (group.victorious) continue;
    if (group.undefeated) {
      updateStrategies(group, parameters, rng);
    } else {
      assimilateDefeated(groups, k, parameters, mergedGroup, rng);
    }
    mutate(group, parameters.mutationRate, rng);
  }

  for (std::int32_t k = 0; k < nGroups; ++k) {
    if (!groups[k].victorious) continue;
    updateStrategies(groups[k], parameters, rng);
    mutate(groups[k], parameters.mutationRate, rng);
  }

  // Shares are counted again because updating and mutation have changed the strategies. The
  // contest flags can go only now, after both loops above have read them; left standing, they
  // would still mark winners and losers in a generation without competition.
  for (std::int32_t k = 0; k < nGroups; ++k) {
    groups[k].computeShares();
    resetMembers(groups[k]);
    resetContestFlags(groups[k]);
  }
}

}  // namespace quillmere
