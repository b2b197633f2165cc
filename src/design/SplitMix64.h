// The designs' own random source: SplitMix64 (Steele, Lea and Flood 2014), with portable
// draw code, so that a seed gives the same design on every compiler and library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

namespace quillmere {

// Apart from a run's generator: drawing a design moves no run's draws.
class SplitMix64 {
 public:
  explicit SplitMix64(std::uint64_t seed) : state_(seed) {}

  std::uint64_t next() {
    state_ += 0x9E3779B97F4A7C15u;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }

  // Uniform on [0, 1): the top 53 bits of one draw.
  double nextUnit() { return static_cast<double>(next() >> 11) * 0x1p-53; }

  // Uniform on 0 .. n - 1 for n >= 1, without bias: a draw below 2^64 mod n is drawn again,
  // so the draws kept cover each remainder equally often.
  std::uint64_t nextBelow(std::uint64_t n) {
    const std::uint64_t rejectBelow = (0 - n) % n;
    std::uint64_t r = next();
    while (r < rejectBelow) r = next();
    return r % n;
  }

  // Fisher and Yates from the back: for i = n - 1 down to 1, item i swaps with item
  // nextBelow(i + 1).
  void shuffle(std::span<std::size_t> items) {
    for (std::size_t i = items.size(); i > 1; --i) {
      std::swap(items[i - 1], items[nextBelow(i)]);
    }
  }

 private:
  std::uint64_t state_;
};

}  // namespace quillmere
