// The generation step: games, competition, updating or assimilation, mutation, resets.
#include "model/Generation.h"

#include <cassert>

#include "model/Assimilation.h"
#include "model/GroupCompetition.h"
#include "model/MemberPool.h"
#include "model/PropertyGame.h"
#include "model/PunishmentGame.h"
#include "model/Select.h"
#include "model/StrategyUpdating.h"

namespace quillmere {

static_assert(MemberPool<2>::kCapacity >= kMemberSlots);

namespace {

// Inlined into one caller per select path, so that the pool's select is fixed there and
// BMI2 instructions can be inlined where they are allowed.
template <std::int32_t kWords>
[[gnu::always_inline]] inline Pairing pairFromPool(const CGroup& group, Random& rng,
                                                    PoolSelect select) {
  const std::int32_t n = group.size;
  Pairing pairing;
  pairing.count = (n + 1) / 2;
  MemberPool<kWords> pool(n, select);
  // Exactly one draw per pair: RandomInt of the entries left after the first player.
  Draws draws(rng, pairing.count);
  const double* u = draws.upcoming();
  draws.skip(pairing.count);
  const auto pair = [&pairing](std::int32_t k, std::int32_t q, std::int32_t p) {
    pairing.firstPlayers[k] = q;
    pairing.secondPlayers[k] = p;
  };
  for (std::int32_t k = 0; k < n / 2; ++k) {
    // The first entry is the lowest member not yet paired: every smaller one is paired.
    // It is also the first player of its pair, and the pairs come in the order they play.
    const auto i = static_cast<std::int32_t>(u[k] * (n - 1 - 2 * k));
    const auto [q, p] = pool.takePair(i);
    pair(k, q, p);
  }
  if (n % 2 != 0) {
    // The last member finds nobody left: its draw is still made, and it pairs with itself.
    const std::int32_t q = pool.takeFirst();
    pair(n / 2, q, q);
  }
  return pairing;
}

// Every group of a run fits one word of the pool; merged-size groups take two.
[[gnu::always_inline]] inline Pairing pairBySize(const CGroup& group, Random& rng,
                                                  PoolSelect select) {
  if (group.size <= MemberPool<1>::kCapacity) return pairFromPool<1>(group, rng, select);
  return pairFromPool<2>(group, rng, select);
}

#ifdef QUILLMERE_HAS_BMI2_PATH
[[gnu::target("bmi,bmi2,popcnt")]] Pairing pairWithBmi2(const CGroup& group, Random& rng) {
  return pairBySize(group, rng, PoolSelect::Bmi2);
}
#endif

Pairing pairPortably(const CGroup& group, Random& rng) {
  return pairBySize(group, rng, PoolSelect::Portable);
}

// The pairs and their draws alone; the members' records are not touched.
Pairing drawPairs(const CGroup& group, Random& rng) {
#ifdef QUILLMERE_HAS_BMI2_PATH
  if (bmi2Available()) return pairWithBmi2(group, rng);
#endif
  return pairPortably(group, rng);
}

}  // namespace

Pairing pairMembers(CGroup& group, Random& rng) {
  const Pairing pairing = drawPairs(group, rng);
  for (std::int32_t k = 0; k < pairing.count; ++k) {
    CAgent& first = group.agents[pairing.firstPlayers[k]];
    CAgent& second = group.agents[pairing.secondPlayers[k]];
    first.partner = pairing.secondPlayers[k];
    second.partner = pairing.firstPlayers[k];
    first.handled = true;
    second.handled = true;
  }
  return pairing;
}

void mutate(CGroup& group, double rate, Random& rng) {
  const std::int32_t n = group.size;
  Draws draws(rng, 2 * n);
  // Which draws fall below the rate is known before the members are walked, so that each
  // member's first draw is found by a lookup rather than after its predecessor's comparison.
  const double* u = draws.upcoming();
  bool below[2 * kMemberSlots];
  for (std::int32_t k = 0; k < 2 * n; ++k) below[k] = u[k] < rate;
  std::int32_t at = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    const bool mutates = below[at];
    const std::int32_t drawn = static_cast<std::int32_t>(u[at + 1] * 3);  // taken if it mutates
    group.agents[i].strategy = selectIf(mutates, drawn, group.agents[i].strategy);
    at += 1 + mutates;
  }
  draws.skip(at);
}

void resetMembers(CGroup& group) {
  for (std::int32_t i = 0; i < group.size; ++i) {
    group.agents[i].payoff = 0.0;
    group.agents[i].handled = false;
  }
}

void resetContestFlags(CGroup& group) {
  group.undefeated = true;
  group.victorious = false;
  group.conqueror = 0;
  group.conquered = 0;
  group.paired = false;
}

bool competitionDue(std::int32_t competitionInterval, std::int32_t generation) {
  return competitionInterval != 0 && generation % competitionInterval == 0;
}

namespace {

void playGames(CGroup& group, std::int32_t gamesPerGeneration, const GameModeSource& gameMode,
               Random& rng) {
  // Strategies and shares stay as they are through all passes of a generation.
  const PassRoster roster(group);
  for (std::int32_t pass = 0; pass < gamesPerGeneration; ++pass) {
    // The games take their pairs from the pairing. The members' partner fields and marks
    // are left unwritten: within the generation nothing reads them before updating gives
    // every member a model in its partner field and the end of the generation clears the
    // marks, so they end the generation as they would.
    const Pairing pairing = drawPairs(group, rng);
    if (gameMode() == GameMode::Punishment) {
      playPunishmentGame(group, roster, pairing, rng);
    } else {
      playPropertyGame(group, roster, pairing, rng);
    }
  }
  group.computeMeanPayoff();
  group.computeShares();
}

}  // namespace

void runGeneration(GroupArray& groups, std::int32_t nGroups, double mutationRate,
                   std::int32_t gamesPerGeneration, std::int32_t competitionInterval,
                   std::int32_t generation, std::int32_t groupSize, const GameModeSource& gameMode,
                   Random& rng) {
  assert(nGroups >= 1 && nGroups <= kMaxGroups);
  assert(groupSize >= 2 && groupSize <= kMaxGroupSize && groupSize % 2 == 0);
  CGroup mergedGroup(0, 0);

  for (std::int32_t k = 0; k < nGroups; ++k)
    playGames(groups[k], gamesPerGeneration, gameMode, rng);

  if (competitionDue(competitionInterval, generation)) groupCompetition(groups, nGroups, rng);

  for (std::int32_t k = 0; k < nGroups; ++k) {
    CGroup& group = groups[k];
    if (group.victorious) continue;
    if (group.undefeated) {
      updateStrategies(group, rng);
    } else {
      assimilateDefeated(groups, k, groupSize, mergedGroup, rng);
    }
    mutate(group, mutationRate, rng);
  }

  for (std::int32_t k = 0; k < nGroups; ++k) {
    if (!groups[k].victorious) continue;
    updateStrategies(groups[k], rng);
    mutate(groups[k], mutationRate, rng);
  }

  for (std::int32_t k = 0; k < nGroups; ++k) {
    groups[k].computeShares();
    resetMembers(groups[k]);
    resetContestFlags(groups[k]);
  }
}

}  // namespace quillmere
