// Summaries against numpy 1.24 (percentile's default, linear interpolation).
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <stdexcept>
#include <vector>

#include "analysis/SampleSummary.h"

namespace quillmere {
namespace {

// Checks summarise against numpy: order statistics here, mean and standard deviation next, then
// empty and non-finite input. Quartiles interpolate between sorted neighbours at position (n - 1)
// * 0.25 or 0.75, so 1, 2, 3, 4 has its lower quartile at position 0.75, which is 1.75. Unsorted
// rows show that callers need not sort.
TEST(SampleSummaryTest, OrderStatisticsMatchNumpy) {
  const struct {
    std::vector<double> values;
    double min, lowerQuartile, median, upperQuartile, max;
  } cases[] = {
      {{1, 2, 3, 4}, 1, 1.75, 2.5, 3.25, 4},
      {{1, 2, 3, 4, 5}, 1, 2, 3, 4, 5},
      {{7}, 7, 7, 7, 7, 7},
      {{3, 1, 2}, 1, 1.5, 2, 2.5, 3},
      {{2, 1}, 1, 1.25, 1.5, 1.75, 2},
      {{5, 5}, 5, 5, 5, 5, 5},
      {{0.2, 10.0, -3.5, 4.25, 4.25, 8.0, 1.0}, -3.5, 0.6, 4.25, 6.125, 10},
  };
  for (const auto& c : cases) {
    const SampleSummary s = summarise(c.values);
    SCOPED_TRACE(::testing::PrintToString(c.values));
    EXPECT_EQ(s.n, c.values.size());
    // The extremes are picked from the sample, not computed, so they must match exactly.
    EXPECT_EQ(s.min, c.min);
    EXPECT_DOUBLE_EQ(s.lowerQuartile, c.lowerQuartile);
    EXPECT_DOUBLE_EQ(s.median, c.median);
    EXPECT_DOUBLE_EQ(s.upperQuartile, c.upperQuartile);
    EXPECT_EQ(s.max, c.max);
  }
}

// The divisor is n - 1: 1, 2, 3, 4 gives sqrt(5 / 3) = 1.291. A single value has a deviation of 0.
TEST(SampleSummaryTest, MeanAndSdMatchNumpy) {
  const struct {
    std::vector<double> values;
    double mean, sd;
  } cases[] = {
      {{1, 2, 3, 4}, 2.5, 1.2909944487358056},
      {{3, 1, 2}, 2, 1},
      {{7}, 7, 0},
      {{5, 5}, 5, 0},
      {{0.2, 10.0, -3.5, 4.25, 4.25, 8.0, 1.0}, 3.457142857142857, 4.65030720951392},
  };
  for (const auto& c : cases) {
    const SampleSummary s = summarise(c.values);
    SCOPED_TRACE(::testing::PrintToString(c.values));
    EXPECT_DOUBLE_EQ(s.mean, c.mean);
    EXPECT_NEAR(s.sd, c.sd, 1e-14);
  }
}

TEST(SampleSummaryTest, EmptySampleHasNoStatistics) {
  const SampleSummary s = summarise({});
  EXPECT_EQ(s.n, 0u);
  // The deviation is 0 even without values, while the other statistics are NaN.
  EXPECT_EQ(s.sd, 0.0);
  for (const double value : {s.mean, s.min, s.lowerQuartile, s.median, s.upperQuartile, s.max}) {
    EXPECT_TRUE(std::isnan(value));
  }
}

// NaN has no place in a sorted order, so quartiles would be meaningless.
TEST(SampleSummaryTest, RefusesValuesThatAreNotFinite) {
  for (const double bad :
       {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    const std::vector<double> values{1.0, bad, 2.0};
    EXPECT_THROW(summarise(values), std::invalid_argument) << bad;
  }
}

}  // namespace
}  // namespace quillmere
