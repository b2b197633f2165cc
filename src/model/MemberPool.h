// The pairing pool: the members not yet paired, in ascending order, as a bit mask; and
// marks of member slots as bits.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <utility>

#include "model/CGroup.h"
#include "model/InstructionPaths.h"

#ifdef QUILLMERE_X86_PATHS
#include <immintrin.h>
#define QUILLMERE_HAS_BMI2_PATH 1
#endif

namespace quillmere {

// How the i-th remaining entry is found: one BMI2 instruction where the processor has it,
// a portable loop elsewhere; both give the same entries.
enum class PoolSelect { Portable, Bmi2 };
bool bmi2Available();

// Members 0 .. 64 x kWords - 1 at most; one word holds every group of a run.
template <std::int32_t kWords>
class MemberPool {
 public:
  static constexpr std::int32_t kCapacity = 64 * kWords;

  // Members 0 .. n-1, for n up to kCapacity.
  explicit MemberPool(std::int32_t n,
                      PoolSelect select = bmi2Available() ? PoolSelect::Bmi2 : PoolSelect::Portable)
      : select_(select) {
    for (std::int32_t w = 0; w < kWords; ++w) words_[w] = lowBits(n - 64 * w);
  }

  std::int32_t count() const {
    std::int32_t total = 0;
    for (const std::uint64_t word : words_) total += std::popcount(word);
    return total;
  }

  // Removes and returns the lowest entry; the pool must not be empty. The word is cleared
  // of its lowest bit directly, which keeps the next removal waiting one step only.
  [[gnu::always_inline]] std::int32_t takeFirst() {
    std::int32_t w = 0;
    while (w + 1 < kWords && words_[w] == 0) ++w;
    const std::int32_t entry = std::countr_zero(words_[w]);
    words_[w] &= words_[w] - 1;
    return 64 * w + entry;
  }

  // Removes the lowest entry and entry i of those after it; returns both. In one word the
  // second is found in the pool as it was, past the lowest, so that neither removal waits
  // for the other.
  [[gnu::always_inline]] std::pair<std::int32_t, std::int32_t> takePair(std::int32_t i) {
    if constexpr (kWords == 1) {
      const std::uint64_t word = words_[0];
      const std::uint64_t second = nthBit(word, i + 1);
      words_[0] = (word & (word - 1)) ^ second;
      return {std::countr_zero(word), std::countr_zero(second)};
    } else {
      const std::int32_t first = takeFirst();
      return {first, take(i)};
    }
  }

  // Removes and returns entry i (0-based, in ascending order); the rest keep their order.
  [[gnu::always_inline]] std::int32_t take(std::int32_t i) {
    std::int32_t w = 0;
    for (; w + 1 < kWords; ++w) {
      const std::int32_t inWord = std::popcount(words_[w]);
      if (i < inWord) break;
      i -= inWord;
    }
    return 64 * w + takeBit(words_[w], nthBit(words_[w], i));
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
    if (select_ == PoolSelect::Bmi2) return depositBmi2(word, i);
#endif
    for (; i > 0; --i) word &= word - 1;
    return word & (0 - word);
  }

#ifdef QUILLMERE_HAS_BMI2_PATH
  [[gnu::target("bmi2")]] static std::uint64_t depositBmi2(std::uint64_t word, std::int32_t i) {
    return _pdep_u64(std::uint64_t{1} << i, word);
  }
#endif

  std::array<std::uint64_t, kWords> words_;  // word w holds members 64w .. 64w + 63
  PoolSelect select_;
};

// A mark per member slot, kept apart from the records as bits: a record is read whole soon
// after it moved, and a read that spans a mark written alone would wait for that write.
class MemberMarks {
 public:
  // The groups of a run fit the first word, so the test of the slot is always guessed right.
  bool marked(std::int32_t slot) const {
    return slot < 64 ? (words_[0] >> slot) & 1 : (words_[1] >> (slot - 64)) & 1;
  }
  void mark(std::int32_t slot) {
    if (slot < 64) {
      words_[0] |= std::uint64_t{1} << slot;
    } else {
      words_[1] |= std::uint64_t{1} << (slot - 64);
    }
  }

 private:
  static_assert(kMemberSlots <= 128);
  std::uint64_t words_[2] = {0, 0};
};

inline bool bmi2Available() {
#ifdef QUILLMERE_HAS_BMI2_PATH
  // The pairing built for this path also uses the BMI1 and POPCNT instructions.
  return __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") &&
         __builtin_cpu_supports("popcnt");
#else
  return false;
#endif
}

}  // namespace quillmere
