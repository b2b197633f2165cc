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
      : words_{lowBits(n), lowBits(n - 64)}, count_(n), select_(select) {}

  bool empty() const { return count_ == 0; }
  std::int32_t count() const { return count_; }

  // Removes and returns the lowest entry.
  std::int32_t takeFirst() {
    const std::int32_t word = words_[0] == 0;
    return remove(word, words_[word] & (0 - words_[word]));
  }

  // Removes and returns entry i (0-based, in ascending order); the rest keep their order.
  std::int32_t take(std::int32_t i) {
    // Groups of a run fit the first word, so this test always goes the same way there.
    const std::int32_t inFirst = words_[1] == 0 ? count_ : std::popcount(words_[0]);
    const std::int32_t word = i >= inFirst;
    return remove(word, nthBit(words_[word], i - word * inFirst));
  }

 private:
  static constexpr std::uint64_t lowBits(std::int32_t n) {
    return n <= 0 ? 0 : n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
  }

  std::int32_t remove(std::int32_t word, std::uint64_t bit) {
    words_[word] ^= bit;
    --count_;
    return 64 * word + std::countr_zero(bit);
  }

  // The i-th set bit of word, alone.
  std::uint64_t nthBit(std::uint64_t word, std::int32_t i) const {
#ifdef QUILLMERE_HAS_BMI2_PATH
    if (select_ == Select::Bmi2) return depositBmi2(word, i);
#endif
    for (; i > 0; --i) word &= word - 1;
    return word & (0 - word);
  }

#ifdef QUILLMERE_HAS_BMI2_PATH
  __attribute__((target("bmi2"))) static std::uint64_t depositBmi2(std::uint64_t word,
                                                                   std::int32_t i) {
    return _pdep_u64(std::uint64_t{1} << i, word);
  }
#endif

  std::uint64_t words_[2];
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
