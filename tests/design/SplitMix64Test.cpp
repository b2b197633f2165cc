// The designs' generator: the published SplitMix64 outputs and its unbiased draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <vector>

#include "design/SplitMix64.h"

namespace quillmere {
namespace {

TEST(SplitMix64Test, FirstOutputsOfThePublishedSeed) {
  SplitMix64 rng(1234567);
  // Five outputs in a row check how the state advances as well as how one output is mixed. The u
  // suffix is needed, since two of the values are above the largest signed 64-bit integer.
  const std::array<std::uint64_t, 5> expected{6457827717110365317u, 3203168211198807973u,
                                              9817491932198370423u, 4593380528125082431u,
                                              16408922859458223821u};
  for (const std::uint64_t e : expected) EXPECT_EQ(rng.next(), e);
}

TEST(SplitMix64Test, UnitDrawIsTheTop53Bits) {
  SplitMix64 rng(1234567);
  // Shifting by 11 leaves 53 bits, which a double holds exactly, and scaling by a power of two
  // adds no rounding. The result lies in [0, 1), at most 1 - 2^-53.
  EXPECT_EQ(rng.nextUnit(), static_cast<double>(6457827717110365317u >> 11) * 0x1p-53);
}

// Over n = 3 * 2^62 the draws below 2^64 mod n = 2^62 are drawn again. The first output of
// seed 0 is 16294208416658607535, above 2^62, so it is kept: 16294208416658607535 mod n.
TEST(SplitMix64Test, DrawBelowKeepsADrawAboveTheRejectedRange) {
  SplitMix64 rng(0);
  const std::uint64_t n = 3 * (std::uint64_t{1} << 62);
  // One n fits into the draw, so the expected value is 16294208416658607535 - 13835058055282163712
  // = 2459150361376443823.
  EXPECT_EQ(rng.nextBelow(n), 16294208416658607535u % n);
}

TEST(SplitMix64Test, DrawBelowStaysInRangeAndReachesEveryValue) {
  SplitMix64 rng(99);
  for (const std::uint64_t n : {1u, 2u, 7u, 1000u}) {
    std::vector<int> seen(n, 0);
    // For n = 1000 each value is expected about 20 times. The fixed seed makes the outcome the
    // same in every run.
    for (int i = 0; i < 20000; ++i) {
      const std::uint64_t value = rng.nextBelow(n);
      // A fatal check, because the value is the index into seen on the next line.
      ASSERT_LT(value, n);
      ++seen[value];
    }
    EXPECT_TRUE(std::ranges::all_of(seen, [](int count) { return count > 0; })) << "n " << n;
  }
}

TEST(SplitMix64Test, ShuffleIsAPermutation) {
  SplitMix64 rng(5);
  std::vector<std::size_t> items(50);
  std::iota(items.begin(), items.end(), std::size_t{0});
  rng.shuffle(items);
  std::vector<std::size_t> sorted = items;
  std::ranges::sort(sorted);
  std::vector<std::size_t> identity(50);
  std::iota(identity.begin(), identity.end(), std::size_t{0});
  // Equal sorted lists mean that no item was lost or doubled; the check after it rules out a
  // shuffle that moves nothing.
  EXPECT_EQ(sorted, identity);
  EXPECT_NE(items, identity);
}

}  // namespace
}  // namespace quillmere
