// The pairing pool gives the entries of an ordered list with removal, on both select paths.
#include <gtest/gtest.h>

#include <vector>

#include "model/MemberPool.h"
#include "model/Random.h"

namespace quillmere {
namespace {

// Empties a pool of n by a fixed pseudo-random sequence of removals (first, pair, single)
// and checks every entry against a plain vector with the same removals.
template <std::int32_t kWords>
void expectSameAsVector(std::int32_t n, PoolSelect select) {
  MemberPool<kWords> pool(n, select);
  std::vector<std::int32_t> reference(static_cast<std::size_t>(n));
  for (std::int32_t j = 0; j < n; ++j) reference[static_cast<std::size_t>(j)] = j;
  Random rng(12345 + n);
  for (int step = 0; !reference.empty(); ++step) {
    ASSERT_EQ(pool.count(), static_cast<std::int32_t>(reference.size()));
    if (step % 3 == 0) {
      EXPECT_EQ(pool.takeFirst(), reference.front()) << "n " << n << " step " << step;
      reference.erase(reference.begin());
    } else if (step % 3 == 2 && reference.size() >= 2) {
      // The lowest entry and entry i of those after it.
      const std::int32_t i = rng.RandomInt(static_cast<std::int32_t>(reference.size()) - 1);
      const auto [first, second] = pool.takePair(i);
      EXPECT_EQ(first, reference[0]) << "n " << n << " step " << step;
      EXPECT_EQ(second, reference[static_cast<std::size_t>(1 + i)])
          << "n " << n << " step " << step;
      reference.erase(reference.begin() + 1 + i);
      reference.erase(reference.begin());
    } else {
      const std::int32_t i = rng.RandomInt(static_cast<std::int32_t>(reference.size()));
      EXPECT_EQ(pool.take(i), reference[static_cast<std::size_t>(i)])
          << "n " << n << " step " << step;
      reference.erase(reference.begin() + i);
    }
  }
  EXPECT_EQ(pool.count(), 0);
}

void expectBothSizesSameAsVector(PoolSelect select) {
  for (const std::int32_t n : {1, 2, 3, 20, 50, 63, 64}) {
    expectSameAsVector<1>(n, select);
    expectSameAsVector<2>(n, select);
  }
  for (const std::int32_t n : {65, 100, 127, 128}) expectSameAsVector<2>(n, select);
}

TEST(MemberPoolTest, PortablePathActsAsAnOrderedList) {
  expectBothSizesSameAsVector(PoolSelect::Portable);
}

TEST(MemberPoolTest, Bmi2PathActsAsAnOrderedList) {
  if (!bmi2Available()) GTEST_SKIP() << "this processor has no BMI2";
  expectBothSizesSameAsVector(PoolSelect::Bmi2);
}

}  // namespace
}  // namespace quillmere
