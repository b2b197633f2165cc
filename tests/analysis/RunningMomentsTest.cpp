// Running mean and standard deviation against numpy, including values far from zero.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/RunningMoments.h"

namespace quillmere {
namespace {

TEST(RunningMomentsTest, FewerThanTwoValuesHaveNoSpread) {
  const RunningMoments none;
  EXPECT_EQ(none.count(), 0u);
  EXPECT_TRUE(std::isnan(none.mean()));
  EXPECT_EQ(none.sd(), 0.0);

  RunningMoments one;
  one.add(4.5);
  EXPECT_EQ(one.count(), 1u);
  EXPECT_EQ(one.mean(), 4.5);
  EXPECT_EQ(one.sd(), 0.0);
}

TEST(RunningMomentsTest, MatchesNumpy) {
  // numpy 1.24: mean() and std(ddof=1).
  const std::vector<double> values{0.2, 10.0, -3.5, 4.25, 4.25, 8.0, 1.0};
  const RunningMoments moments(values);
  EXPECT_EQ(moments.count(), 7u);
  EXPECT_NEAR(moments.mean(), 3.457142857142857, 1e-15);
  EXPECT_NEAR(moments.sd(), 4.65030720951392, 1e-14);
}

TEST(RunningMomentsTest, KeepsTheSpreadOfValuesFarFromZero) {
  // A sum of squares would lose every digit here: the squares are near 1e18.
  const std::vector<double> values{1e9 + 4, 1e9 + 7, 1e9 + 13, 1e9 + 16};
  const RunningMoments moments(values);
  EXPECT_DOUBLE_EQ(moments.mean(), 1e9 + 10);
  EXPECT_NEAR(moments.sd(), std::sqrt(30.0), 1e-9);
}

}  // namespace
}  // namespace quillmere
