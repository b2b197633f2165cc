// Welch's and the paired t test against scipy 1.10 (ttest_ind(equal_var=False), ttest_rel; the
// interval as difference ± t times the standard error, t from t.ppf(0.975, df) polished by
// Newton steps on t.sf, as in StudentTTest), and their degenerate cases.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <vector>

#include "analysis/MeanTests.h"

namespace quillmere {
namespace {

// Checks the comparison of two means, unpaired by welchTest and paired by pairedTest, against
// reference results held in this struct. The table tests pass each result to expectComparison,
// which compares it field by field; differences are first sample minus second. Welch's test takes
// running moments, whereas the paired one needs the raw values, since it works on the difference
// within each pair. The other tests fix what happens with too few values, no spread, NaN and
// unequal sizes.
struct Expected {
  double difference, low, high, t, degrees, p;
};

void expectComparison(const std::optional<MeanComparison>& actual, const Expected& expected) {
  // A failed assertion returns from this helper only, which is enough to keep the lines below from
  // reading an empty optional.
  ASSERT_TRUE(actual);
  EXPECT_NEAR(actual->difference, expected.difference, 1e-14);
  EXPECT_NEAR(actual->interval.low, expected.low, 1e-12);
  EXPECT_NEAR(actual->interval.high, expected.high, 1e-12);
  EXPECT_NEAR(actual->t, expected.t, 1e-12);
  EXPECT_NEAR(actual->degrees, expected.degrees, 1e-12);
  // The tolerance is relative, so a small p is held to as many digits as a large one.
  EXPECT_NEAR(actual->p, expected.p, 1e-9 * expected.p);
}

// These samples live at namespace scope because the case tables hold references to them.
const std::vector<double> kShares{0.31, 0.45, 0.28, 0.52, 0.39, 0.47};
const std::vector<double> kOtherShares{0.22, 0.30, 0.35, 0.18, 0.27};
// Paired with kNarrow for their very different spreads: Welch's degrees come to 6.03, close to the
// 6 of this sample alone, where pooling the variances would give 7 + 4 - 2 = 9.
const std::vector<double> kWide{12.1, 14.8, 9.9, 30.2, 18.5, 25.7, 11.0};
const std::vector<double> kNarrow{10.2, 10.9, 10.4, 10.7};

// The last two cases are one pair in both orders. Swapping negates the difference and t, and
// negates and exchanges the interval's ends, while degrees and p stay the same.
TEST(WelchTest, MatchesScipy) {
  const struct {
    const std::vector<double>& x;
    const std::vector<double>& y;
    Expected expected;
  } cases[] = {
      {kShares,
       kOtherShares,
       {0.1393333333333333, 0.02902020391546184, 0.24964646275120478, 2.865838444444965,
        8.826726689612464, 0.01896650179684214}},
      {kWide,
       kNarrow,
       {6.907142857142858, -0.3162698906155992, 14.130555604901316, 2.336655568107932,
        6.033234105299377, 0.057875782490412184}},
      {kNarrow,
       kWide,
       {-6.907142857142858, -14.130555604901316, 0.3162698906155992, -2.336655568107932,
        6.033234105299377, 0.057875782490412184}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.x) + " vs " + ::testing::PrintToString(c.y));
    expectComparison(welchTest(RunningMoments(c.x), RunningMoments(c.y)), c.expected);
  }
}

TEST(WelchTest, NoneWhenEitherSampleHasFewerThanTwoValues) {
  const std::vector<double> one{0.5};
  EXPECT_FALSE(welchTest(RunningMoments(one), RunningMoments(kShares)));
  EXPECT_FALSE(welchTest(RunningMoments(kShares), RunningMoments(one)));
}

// With both standard deviations 0 the standard error is 0 and t cannot be had by division. Equal
// means must give t = 0 and p = 1, different means an infinite t and p = 0.
TEST(WelchTest, WithoutSpreadTheDifferenceDecides) {
  const std::vector<double> twos{2, 2, 2};
  const std::vector<double> moreTwos{2, 2};
  const auto same = welchTest(RunningMoments(twos), RunningMoments(moreTwos));
  ASSERT_TRUE(same);
  EXPECT_EQ(same->difference, 0.0);
  EXPECT_EQ(same->interval.low, 0.0);
  EXPECT_EQ(same->interval.high, 0.0);
  EXPECT_EQ(same->t, 0.0);
  EXPECT_EQ(same->p, 1.0);
  // Welch's formula for the degrees is 0/0 when neither sample varies.
  EXPECT_TRUE(std::isnan(same->degrees));

  const std::vector<double> ones{1, 1, 1};
  const auto apart = welchTest(RunningMoments(ones), RunningMoments(moreTwos));
  ASSERT_TRUE(apart);
  EXPECT_EQ(apart->difference, -1.0);
  EXPECT_EQ(apart->interval.low, -1.0);
  EXPECT_EQ(apart->interval.high, -1.0);
  // The infinity carries the sign of the difference, 1 - 2 = -1.
  EXPECT_EQ(apart->t, -std::numeric_limits<double>::infinity());
  EXPECT_EQ(apart->p, 0.0);
}

TEST(WelchTest, SpreadInOneSampleIsEnough) {
  // Only y varies: df = n_y - 1 and the standard error is y's alone (t and p from scipy).
  const std::vector<double> constant{0.5, 0.5, 0.5, 0.5};
  const auto comparison = welchTest(RunningMoments(constant), RunningMoments(kShares));
  ASSERT_TRUE(comparison);
  // kShares has six values, hence 6 - 1 = 5.
  EXPECT_NEAR(comparison->degrees, 5.0, 1e-12);
  EXPECT_NEAR(comparison->t, 2.5146189116199484, 1e-12);
  EXPECT_NEAR(comparison->p, 0.053525145525109154, 1e-12);
}

// A NaN in the data still yields a result, with NaN in its fields; an empty optional is kept for
// samples that are too small.
TEST(WelchTest, ValuesThatAreNotFiniteGiveNaN) {
  const std::vector<double> missing{0.3, std::numeric_limits<double>::quiet_NaN(), 0.4};
  const auto comparison = welchTest(RunningMoments(missing), RunningMoments(kShares));
  ASSERT_TRUE(comparison);
  EXPECT_TRUE(std::isnan(comparison->difference));
  EXPECT_TRUE(std::isnan(comparison->interval.low));
  EXPECT_TRUE(std::isnan(comparison->t));
  EXPECT_TRUE(std::isnan(comparison->p));
}

const std::vector<double> kFirst{0.61, 0.55, 0.72, 0.48, 0.66, 0.59, 0.70, 0.52};
const std::vector<double> kSecond{0.58, 0.50, 0.69, 0.49, 0.60, 0.57, 0.64, 0.50};

TEST(PairedTest, MatchesScipy) {
  // The differences are 0.5 and -0.5: mean 0, standard error 0.5 and one degree of freedom, so the
  // interval is ±12.706 * 0.5 = ±6.353.
  const std::vector<double> small{1.0, 2.0};
  const std::vector<double> crossed{0.5, 2.5};
  const struct {
    const std::vector<double>& x;
    const std::vector<double>& y;
    Expected expected;
  } cases[] = {
      {kFirst,
       kSecond,
       {0.032500000000000015, 0.012640574830142332, 0.0523594251698577, 3.869713625619318, 7,
        0.006133954352036687}},
      {kSecond,
       kFirst,
       {-0.032500000000000015, -0.0523594251698577, -0.012640574830142332, -3.869713625619318, 7,
        0.006133954352036687}},
      {small, crossed, {0.0, -6.353102368087347, 6.353102368087347, 0.0, 1, 1.0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.x) + " vs " + ::testing::PrintToString(c.y));
    expectComparison(pairedTest(c.x, c.y), c.expected);
  }
}

TEST(PairedTest, PairingRemovesSharedNoise) {
  // The same data unpaired: the shared noise between replicates hides the difference.
  const auto unpaired = welchTest(RunningMoments(kFirst), RunningMoments(kSecond));
  // The mean difference is 0.0325 both ways; pairing only shrinks its standard error, from about
  // 0.040 to 0.0084.
  const auto paired = pairedTest(kFirst, kSecond);
  ASSERT_TRUE(unpaired && paired);
  EXPECT_GT(unpaired->p, 0.05);
  EXPECT_LT(paired->p, 0.05);
}

TEST(PairedTest, ConstantDifferencesDecideAlone) {
  const std::vector<double> x{1, 2, 3};
  const std::vector<double> shifted{0, 1, 2};
  const auto apart = pairedTest(x, shifted);
  ASSERT_TRUE(apart);
  EXPECT_EQ(apart->difference, 1.0);
  EXPECT_EQ(apart->interval.low, 1.0);
  EXPECT_EQ(apart->interval.high, 1.0);
  EXPECT_EQ(apart->t, std::numeric_limits<double>::infinity());
  // Unlike Welch's, the paired degrees do not depend on the spread: three pairs give 2 even here.
  EXPECT_EQ(apart->degrees, 2.0);
  EXPECT_EQ(apart->p, 0.0);

  const auto same = pairedTest(x, x);
  ASSERT_TRUE(same);
  EXPECT_EQ(same->interval.low, 0.0);
  EXPECT_EQ(same->interval.high, 0.0);
  EXPECT_EQ(same->t, 0.0);
  EXPECT_EQ(same->p, 1.0);
}

TEST(PairedTest, NoneBelowTwoPairsAndRefusesUnequalSizes) {
  const std::vector<double> one{0.5};
  EXPECT_FALSE(pairedTest(one, one));
  // Eight values against six cannot be paired, so this throws instead of returning nothing.
  EXPECT_THROW(pairedTest(kFirst, kShares), std::invalid_argument);
}

}  // namespace
}  // namespace quillmere
