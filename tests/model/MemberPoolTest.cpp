// The pairing pool gives the entries of an ordered list with removal, on both select paths.
#include <gtest/gtest.h>

#include <vector>

#include "model/MemberPool.h"
#include "model/Random.h"

namespace quillmere {
namespace {

// Empties a pool of n by a fixed pseudo-random sequence of removals and checks every
// entry against a plain vector with the same removals.
void expectSameAsVector(std::int32_t n, MemberPool::Select select) {
  MemberPool pool(n, select);
  std::vector<std::int32_t> reference(static_cast<std::size_t>(n));
  for (std::int32_t j = 0; j < n; ++j) reference[static_cast<std::size_t>(j)] = j;
  Random rng(12345 + n);
  for (int step = 0; !reference.empty(); ++step) {
    ASSERT_EQ(pool.count(), static_cast<std::int32_t>(reference.size()));
    if (step % 3 == 0) {
      EXPECT_EQ(pool.takeFirst(), reference.front()) << "n " << n << " step " << step;
      reference.erase(reference.begin());
    } else {
      const std::int32_t i = rng.RandomInt(static_cast<std::int32_t>(reference.size()));
      EXPECT_EQ(pool.take(i), reference[static_cast<std::size_t>(i)])
          << "n " << n << " step " << step;
      reference.erase(reference.begin() + i);
    }
  }
  EXPECT_TRUE(pool.empty());
}

TEST(MemberPoolTest, PortablePathActsAsAnOrderedList) {
  for (const std::int32_t n : {1, 2, 3, 20, 50, 63, 64, 65, 100, 128}) {
    expectSameAsVector(n, MemberPool::Select::Portable);
  }
}

TEST(MemberPoolTest, Bmi2PathActsAsAnOrderedList) {
  if (!MemberPool::bmi2Available()) GTEST_SKIP() << "this processor has no BMI2";
  for (const std::int32_t n : {1, 2, 3, 20, 50, 63, 64, 65, 100, 128}) {
    expectSameAsVector(n, MemberPool::Select::Bmi2);
  }
}

}  // namespace
}  // namespace quillmere
