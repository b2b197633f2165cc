// The pairing pool: the members not yet paired, in ascending order.
#pragma once

#include <array>
#include <cstdint>

namespace quillmere {

class MemberPool {
 public:
  static constexpr std::int32_t kCapacity = 100;  // a group's member slots

  // Members 0 .. n-1, for n up to kCapacity.
  explicit MemberPool(std::int32_t n) : entries_(kIdentity), count_(n) {}

  bool empty() const { return count_ == 0; }
  std::int32_t count() const { return count_; }

  // Removes and returns the lowest entry.
  std::int32_t takeFirst() {
    --count_;
    return entries_[first_++];
  }

  // Removes and returns entry i (0-based, in ascending order); the rest keep their order.
  std::int32_t take(std::int32_t i) {
    const std::int32_t at = first_ + i;
    const std::int32_t entry = entries_[at];
    // The whole array shifts, whatever i is: a fixed trip count gives the branch
    // predictor nothing to miss, and the loop runs as a few vector operations.
    const std::array<std::uint8_t, kCapacity + 1> before = entries_;
    for (std::int32_t j = 0; j < kCapacity; ++j) {
      const std::uint8_t keep = static_cast<std::uint8_t>(-static_cast<std::int32_t>(j < at));
      entries_[j] = static_cast<std::uint8_t>((before[j] & keep) | (before[j + 1] & ~keep));
    }
    --count_;
    return entry;
  }

 private:
  static constexpr std::array<std::uint8_t, kCapacity + 1> kIdentity = [] {
    std::array<std::uint8_t, kCapacity + 1> identity{};
    for (std::int32_t j = 0; j <= kCapacity; ++j) identity[j] = static_cast<std::uint8_t>(j);
    return identity;
  }();

  std::array<std::uint8_t, kCapacity + 1> entries_;
  std::int32_t first_ = 0;
  std::int32_t count_;
};

}  // namespace quillmere
