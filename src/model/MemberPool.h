// The pairing pool: the members not yet paired, in ascending order, as a bit mask.
#pragma once

#include <bit>
#include <cstdint>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define QUILLMERE_HAS_BMI2_PATH 1
#endif

namespace quillmere {

class MemberPool {
 public:
  static constexpr std::int32_t kCapacity = 128;

  // How the i-th remaining entry is found: one BMI2 instruction where the processor has
  // it, a portable loop elsewhere; both give the same entries.
  enum class Select { Portable, Bmi2 };
  static bool bmi2Available();

  // Members 0 .. n-1, for n up to kCapacity.
  explicit MemberPool(std::int32_t n,
                      Select select = bmi2Available() ? Select::Bmi2 : Select::Portable)
      : low_(lowBits(n)), high_(lowBits(n - 64)), count_(n), select_(select) {}

  bool empty() const { return count_ == 0; }
  std::int32_t count() const { return count_; }

  // Removes and returns the lowest entry. The members of a run's groups all fit the low
  // word, so the tests on the words always go the same way there.
  [[gnu::always_inline]] std::int32_t takeFirst() {
    --count_;
    if (low_ != 0) return takeBit(low_, low_ & (0 - low_));
    return 64 + takeBit(high_, high_ & (0 - high_));
  }

  // Removes and returns entry i (0-based, in ascending order); the rest keep their order.
  [[gnu::always_inline]] std::int32_t take(std::int32_t i) {
    const std::int32_t inLow = high_ == 0 ? count_ : std::popcount(low_);
    --count_;
    if (i < inLow) return takeBit(low_, nthBit(low_, i));
    return 64 + takeBit(high_, nthBit(high_, i - inLow));
  }

 private:
  static constexpr std::uint64_t lowBits(std::int32_t n) {
    return n <= 0 ? 0 : n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
  }

  static std::int32_t takeBit(std::uint64_t& word, std::uint64_t bit) {
    word ^= bit;
    return std::countr_zero(bit);
  }

  // The i-th set bit of word, alone. Always inlined, so that in a caller built for BMI2 the
  // deposit is inlined too.
  [[gnu::always_inline]] std::uint64_t nthBit(std::uint64_t word, std::int32_t i) const {
#ifdef QUILLMERE_HAS_BMI2_PATH
    if (select_ == Select::Bmi2) return depositBmi2(word, i);
#endif
    for (; i > 0; --i) word &= word - 1;
    return word & (0 - word);
  }

#ifdef QUILLMERE_HAS_BMI2_PATH
  [[gnu::target("bmi2")]] static std::uint64_t depositBmi2(std::uint64_t word,
                                                                   std::int32_t i) {
    return _pdep_u64(std::uint64_t{1} << i, word);
  }
#endif

  std::uint64_t low_;   // members 0 .. 63
  std::uint64_t high_;  // members 64 .. 127
  std::int32_t count_;
  Select select_;
};

inline bool MemberPool::bmi2Available() {
#ifdef QUILLMERE_HAS_BMI2_PATH
  return __builtin_cpu_supports("bmi2");
#else
  return false;
#endif
}

}  // namespace quillmere
