// The pairing pool: the members not yet paired, in ascending order, as a bit mask.
#pragma once

#include <bit>
#include <cstdint>

namespace quillmere {

class MemberPool {
 public:
  static constexpr std::int32_t kCapacity = 64;

  // Members 0 .. n-1, for n up to kCapacity.
  explicit MemberPool(std::int32_t n)
      : bits_(n == kCapacity ? ~0ULL : (1ULL << n) - 1), count_(n) {}

  bool empty() const { return count_ == 0; }
  // Kept as a number: a population count is a library call on baseline x86-64.
  std::int32_t count() const { return count_; }

  // Removes and returns the lowest entry.
  std::int32_t takeFirst() {
    const std::int32_t first = std::countr_zero(bits_);
    bits_ &= bits_ - 1;
    --count_;
    return first;
  }

  // Removes and returns entry i (0-based, in ascending order); the rest keep their order.
  std::int32_t take(std::int32_t i) {
    std::uint64_t rest = bits_;
    for (; i > 0; --i) rest &= rest - 1;
    const std::uint64_t entry = rest & -rest;
    bits_ ^= entry;
    --count_;
    return std::countr_zero(entry);
  }

 private:
  std::uint64_t bits_;
  std::int32_t count_;
};

}  // namespace quillmere
