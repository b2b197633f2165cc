// The pairing: the members not yet paired live in a bit-mask pool.
#include "model/games/Pairing.h"

#include "model/MemberPool.h"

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

}  // namespace

Pairing drawPairs(const CGroup& group, Random& rng) {
#ifdef QUILLMERE_HAS_BMI2_PATH
  if (bmi2Available()) return pairWithBmi2(group, rng);
#endif
  return pairPortably(group, rng);
}

}  // namespace quillmere
