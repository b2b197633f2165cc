// Finite values kept in order, the others counted.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "analysis/FiniteValues.h"

namespace quillmere {
namespace {

// Checks that finiteValues drops NaN and both infinities, keeps the rest in input order and counts
// what it dropped: of the seven inputs four are kept, the huge but finite 1e308 among them, and
// three are counted.
TEST(FiniteValuesTest, KeepsFiniteValuesInOrderAndCountsTheOthers) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const std::vector<double> values{
      0.5, std::numeric_limits<double>::quiet_NaN(), -2.0, kInf, 0.0, -kInf, 1e308};
  const FiniteValues split = finiteValues(values);
  EXPECT_EQ(split.values, (std::vector<double>{0.5, -2.0, 0.0, 1e308}));
  EXPECT_EQ(split.nonFiniteCount, 3u);
}

TEST(FiniteValuesTest, EmptySampleGivesNothing) {
  const FiniteValues split = finiteValues({});
  EXPECT_TRUE(split.values.empty());
  EXPECT_EQ(split.nonFiniteCount, 0u);
}

}  // namespace
}  // namespace quillmere
