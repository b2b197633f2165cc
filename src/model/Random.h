// The one random source of a run: the minimal standard generator (multiplier 48271).
#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <type_traits>

namespace quillmere {

namespace random_detail {

inline constexpr std::int32_t kModulus = 2147483647;  // 2^31 - 1
// The most draws a stretch may hold, and a block four times that: a block moves on when a
// stretch does not fit what is left of it, and copies those draws to its front, so that the
// larger the block the fewer the draws copied and the refills.
inline constexpr std::int32_t kMaxStretch = 256;
inline constexpr std::int32_t kBlock = 4 * kMaxStretch;

// (s * factor) mod (2^31 - 1). Since 2^31 = 1 (mod 2^31 - 1), the high bits of the
// product fold onto the low ones: the states of Schrage's method, in fewer cycles.
constexpr std::int32_t multiplyMod(std::int32_t s, std::uint32_t factor) {
  const std::uint64_t product = static_cast<std::uint64_t>(s) * factor;  // below 2^62
  std::uint64_t folded = (product & kModulus) + (product >> 31);         // below 2^32
  folded = (folded & kModulus) + (folded >> 31);                         // below 2^31 + 2
  return static_cast<std::int32_t>(folded >= kModulus ? folded - kModulus : folded);
}

// 48271^k mod (2^31 - 1), so that k steps take one multiply; held in 64 bits, the width of
// the vector lanes that multiply them.
inline constexpr std::array<std::uint64_t, kBlock + 1> kJumps = [] {
  std::array<std::uint64_t, kBlock + 1> jumps{};
  jumps[0] = 1;
  for (int k = 1; k <= kBlock; ++k) {
    jumps[k] =
        static_cast<std::uint64_t>(multiplyMod(static_cast<std::int32_t>(jumps[k - 1]), 48271));
  }
  return jumps;
}();

}  // namespace random_detail

// The states are produced ahead of their use, a block at a time, each by one jump from the
// block's start: the block's multiplies are independent of each other, so the generator
// leaves the critical path of the draws that consume it. The block is filled with AVX-512
// or AVX2 where the processor runs them well, by portable code elsewhere; all give the
// same numbers.
// Only the draws are kept: a state is recovered from its draw exactly, since state / M
// rounded to a double and multiplied back by M lies within 2^-21 of the state.
class Random {
 public:
  static constexpr std::int32_t kModulus = random_detail::kModulus;
  static constexpr std::int32_t kMultiplier = 48271;
  static constexpr std::int32_t kStartState = 1;
  // The most draws skip() takes at once, and the most a Draws stretch may hold.
  static constexpr std::int32_t kMaxSkip = random_detail::kMaxStretch;

  enum class Fill { Portable, Avx2, Avx512 };
  static bool avx2Available();
  static bool avx512Available();
  // The fill that runs best here: the widest one whose instructions do not slow the rest.
  static Fill fastestFill();

  explicit Random(std::int32_t state = kStartState, Fill fill = fastestFill()) : fill_(fill) {
    setState(state);
  }

  // Advances one step and returns state / (2^31 - 1), strictly between 0 and 1.
  double Uniform01() {
    if (next_ == kBlock) nextBlock();
    return uniforms_[next_++];
  }

  // The next draw, taken only when `take`: a draw that depends on an earlier outcome is
  // then made without a branch on that outcome, which the processor could only guess.
  double drawIf(bool take) {
    if (next_ == kBlock) nextBlock();
    const double u = uniforms_[next_];
    next_ += take;
    return u;
  }

  // trunc(Uniform01() * n): one step, a value in 0 .. n-1 for n >= 1.
  std::int32_t RandomInt(std::int32_t n) { return static_cast<std::int32_t>(Uniform01() * n); }

  // Advances n steps at once (n up to kMaxSkip), for draws whose outcome is certain.
  void skip(std::int32_t n) {
    if (next_ + n <= kBlock) {
      next_ += n;
    } else {
      setState(random_detail::multiplyMod(state(),
                                          static_cast<std::uint32_t>(random_detail::kJumps[n])));
    }
  }

  std::int32_t state() const { return next_ == 0 ? blockStart_ : stateOf(uniforms_[next_ - 1]); }
  void setState(std::int32_t state) {
    blockStart_ = state;
    next_ = 0;
    fillFrom(0);
  }

  // (48271 * s) mod (2^31 - 1).
  static constexpr std::int32_t nextState(std::int32_t s) {
    return random_detail::multiplyMod(s, kMultiplier);
  }

 private:
  friend class Draws;
  static constexpr std::int32_t kBlock = random_detail::kBlock;

  // The next `most` draws as one run of the block, which moves on when fewer are left:
  // the block's bounds are arbitrary, its states are the chain's.
  const double* reserve(std::int32_t most) {
    if (next_ + most > kBlock) nextBlock();
    return uniforms_ + next_;
  }

  static std::int32_t stateOf(double uniform) {
    return static_cast<std::int32_t>(uniform * kModulus + 0.5);
  }

  // Keeps the draws not taken yet at the front of the block and fills the rest.
  void nextBlock();
  // Fills the block from entry `from`, a multiple of 4, on.
  void fillFrom(std::int32_t from);

  Fill fill_;
  std::int32_t blockStart_;  // the state before the block's first
  std::int32_t next_;        // draws of the block taken so far
  double uniforms_[kBlock];
};

// A stretch of the coming draws for a loop that makes at most `most` of them (up to
// Random::kMaxSkip): the draws are read in place, with no check of the block per draw and
// no write-back to the generator until the stretch ends. Draw by draw it gives exactly
// what the generator would.
class Draws {
 public:
  Draws(Random& rng, std::int32_t most)
      : rng_(rng), first_(rng.reserve(most)), next_(first_), end_(first_ + most) {
    assert(most >= 0 && most <= Random::kMaxSkip);
  }
  Draws(const Draws&) = delete;
  Draws& operator=(const Draws&) = delete;
  ~Draws() { rng_.next_ += static_cast<std::int32_t>(next_ - first_); }

  double Uniform01() {
    assert(next_ < end_);
    return *next_++;
  }
  // The draws ahead, to be read by position; skip() then takes the ones read.
  const double* upcoming() const { return next_; }
  // As Random::drawIf; the draw not taken is still read, so it counts towards `most`.
  double drawIf(bool take) {
    assert(next_ < end_);
    const double u = *next_;
    next_ += take;
    return u;
  }
  std::int32_t RandomInt(std::int32_t n) { return static_cast<std::int32_t>(Uniform01() * n); }
  // As Random::skip: moves past n draws, certain ones or ones read by position.
  void skip(std::int32_t n) {
    assert(n >= 0 && next_ + n <= end_);
    next_ += n;
  }

 private:
  Random& rng_;
  const double* first_;
  const double* next_;
  [[maybe_unused]] const double* end_;
};

// Runs step(k, draws) for k = 0 .. count-1, where one step makes at most `mostPerStep`
// draws (up to Random::kMaxSkip): all steps on one stretch when their draws surely fit one,
// else a stretch per step. Either way every draw is the generator's next one, so a loop
// takes one draw source whatever its length.
template <typename Step>
[[gnu::always_inline]] inline void forEachWithDraws(Random& rng, std::int32_t count,
                                                    std::int32_t mostPerStep, Step step) {
  assert(mostPerStep >= 0 && mostPerStep <= Random::kMaxSkip);
  if (std::int64_t{count} * mostPerStep <= Random::kMaxSkip) {
    Draws draws(rng, count * mostPerStep);
    for (std::int32_t k = 0; k < count; ++k) step(k, draws);
  } else {
    for (std::int32_t k = 0; k < count; ++k) {
      Draws draws(rng, mostPerStep);
      step(k, draws);
    }
  }
}

// A walk over `members` members in which each takes a draw only on a condition, or a
// second one after an outcome of its first, at most `most` draws in all (up to
// Random::kMaxSkip). What every coming draw would decide, decide(u), is worked out before
// the walk, so that each member finds its outcome by a lookup instead of waiting for the
// comparison of the member before it. step(i, outcome, u) gets the outcome of the next
// draw and the draws from it on (u[0] that draw, u[1] the one after) and returns how many
// of them member i took. The draws and the generator's state afterwards are those of
// taking them one by one.
template <typename Decide, typename Step>
[[gnu::always_inline]] inline void walkWithDrawsAhead(Random& rng, std::int32_t members,
                                                      std::int32_t most, Decide decide, Step step) {
  Draws draws(rng, most);
  const double* u = draws.upcoming();
  std::invoke_result_t<Decide, double> outcomes[Random::kMaxSkip];
  for (std::int32_t k = 0; k < most; ++k) outcomes[k] = decide(u[k]);
  std::int32_t taken = 0;
  for (std::int32_t i = 0; i < members; ++i) taken += step(i, outcomes[taken], u + taken);
  draws.skip(taken);
}

}  // namespace quillmere
