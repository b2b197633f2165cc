// Intervals against scipy 1.10 (the mean's as mean ± t sd / sqrt(n), t from t.ppf(0.975, n-1)
// polished by Newton steps on t.sf, as in StudentTTest), Wilson's
// formula evaluated in Python and Newcombe's 1998 paper.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "analysis/Intervals.h"

namespace quillmere {
namespace {

// Checks the 95% intervals for a mean, a proportion and a difference of two proportions against
// reference numbers worked out elsewhere. Each table test computes an interval, asserts that there
// is one before reading it, then compares both ends within a small tolerance. The remaining tests
// pin the edges: too little data gives no interval, impossible counts throw, and a mean's interval
// can be cut to given bounds, with a flag for each end that was cut.
TEST(MeanIntervalTest, MatchesScipy) {
  const struct {
    std::vector<double> values;
    double low, high;
  } cases[] = {
      {{1, 1, 0, 0, 0, 0, 0, 0, 0, 0}, -0.1016209550397606, 0.5016209550397606},
      {{0.31, 0.45, 0.28, 0.52, 0.39, 0.47}, 0.30451534691933485, 0.5021513197473318},
      {{1, 1, 1, 1, 1, 1, 1, 0.9}, 0.9579421968550903, 1.0170578031449098},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.values));
    const auto interval = meanInterval(RunningMoments(c.values));
    ASSERT_TRUE(interval);
    EXPECT_NEAR(interval->low, c.low, 1e-12);
    EXPECT_NEAR(interval->high, c.high, 1e-12);
    EXPECT_FALSE(interval->cutLow);
    EXPECT_FALSE(interval->cutHigh);
  }
}

TEST(MeanIntervalTest, ClampsToBoundsAndReportsTheCut) {
  const Bounds share{0.0, 1.0};
  const std::vector<double> rare{1, 1, 0, 0, 0, 0, 0, 0, 0, 0};
  const auto low = meanInterval(RunningMoments(rare), share);
  ASSERT_TRUE(low);
  // Compared exactly, because a cut end takes the bound itself and not a value near it.
  EXPECT_EQ(low->low, 0.0);
  EXPECT_NEAR(low->high, 0.5016209550397606, 1e-12);
  EXPECT_TRUE(low->cutLow);
  EXPECT_FALSE(low->cutHigh);

  const std::vector<double> common{1, 1, 1, 1, 1, 1, 1, 0.9};
  const auto high = meanInterval(RunningMoments(common), share);
  ASSERT_TRUE(high);
  EXPECT_NEAR(high->low, 0.9579421968550903, 1e-12);
  // Unbounded, this end is 1.0171, just past the share's upper limit.
  EXPECT_EQ(high->high, 1.0);
  EXPECT_FALSE(high->cutLow);
  EXPECT_TRUE(high->cutHigh);

  // Both ends lie within 0 and 1 here, so passing bounds must neither move them nor set a flag.
  const std::vector<double> inside{0.31, 0.45, 0.28, 0.52, 0.39, 0.47};
  const auto neither = meanInterval(RunningMoments(inside), share);
  ASSERT_TRUE(neither);
  EXPECT_NEAR(neither->low, 0.30451534691933485, 1e-12);
  EXPECT_FALSE(neither->cutLow);
  EXPECT_FALSE(neither->cutHigh);
}

TEST(MeanIntervalTest, NoneBelowTwoValuesAndWidthZeroWithoutSpread) {
  EXPECT_FALSE(meanInterval(RunningMoments{}));
  const std::vector<double> one{0.4};
  EXPECT_FALSE(meanInterval(RunningMoments(one)));
  const std::vector<double> same{0.4, 0.4, 0.4};
  // Three equal values have a standard deviation of 0, so both ends fall on the mean. Touching no
  // bound, they must not be reported as cut.
  const auto interval = meanInterval(RunningMoments(same), Bounds{0.0, 1.0});
  ASSERT_TRUE(interval);
  EXPECT_EQ(interval->low, 0.4);
  EXPECT_EQ(interval->high, 0.4);
  EXPECT_FALSE(interval->cutLow);
  EXPECT_FALSE(interval->cutHigh);
}

TEST(WilsonIntervalTest, MatchesTheFormula) {
  // Wilson's formula in Python with z = 1.959963984540054; at 0 and n successes the ends are
  // exactly 0 and 1.
  const struct {
    Proportion proportion;
    double low, high;
  } cases[] = {
      {{0, 10}, 0.0, 0.2775327998628892},
      {{10, 10}, 0.7224672001371107, 1.0},
      {{1, 1}, 0.20654931437723745, 1.0},
      {{0, 1}, 0.0, 0.7934506856227626},
      {{3, 10}, 0.10779126740630099, 0.6032218525388546},
      {{56, 70}, 0.6918335550374695, 0.8769526075163705},
      {{1, 200}, 0.0008831687156009797, 0.02777370439789293},
      {{500, 1000}, 0.4690696003681042, 0.5309303996318958},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.proportion.successes << "/" << c.proportion.trials);
    const auto interval = wilsonInterval(c.proportion);
    ASSERT_TRUE(interval);
    EXPECT_NEAR(interval->low, c.low, 1e-14);
    EXPECT_NEAR(interval->high, c.high, 1e-14);
    // The tolerance above would let an end stray past 0 or 1 by rounding; these two checks do not.
    EXPECT_GE(interval->low, 0.0);
    EXPECT_LE(interval->high, 1.0);
  }
}

TEST(WilsonIntervalTest, NoneWithoutTrialsAndRefusesMoreSuccessesThanTrials) {
  // No trials is an ordinary case and yields no interval, while 4 successes in 3 trials is a
  // caller's error and throws.
  EXPECT_FALSE(wilsonInterval({0, 0}));
  EXPECT_THROW(wilsonInterval({4, 3}), std::invalid_argument);
}

TEST(NewcombeIntervalTest, MatchesNewcombesPaper) {
  // Newcombe (1998), Statistics in Medicine 17:873, method 10, given there to four places;
  // the full digits from his formula evaluated in Python.
  const struct {
    Proportion first, second;
    double low, high;
  } cases[] = {
      {{56, 70}, {48, 80}, 0.052431472402365065, 0.333872654036906},
      {{9, 10}, {3, 10}, 0.17052272393450302, 0.8090179735354881},
      {{6, 7}, {2, 7}, 0.0582279274823122, 0.8062496375242277},
      {{5, 56}, {0, 29}, -0.03813714790353688, 0.19256001385511162},
      {{0, 10}, {0, 20}, -0.16112515805281938, 0.2775327998628892},
      {{10, 10}, {0, 10}, 0.6075093504305242, 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.first.successes << "/" << c.first.trials << " - "
                                      << c.second.successes << "/" << c.second.trials);
    const auto interval = newcombeInterval(c.first, c.second);
    ASSERT_TRUE(interval);
    EXPECT_NEAR(interval->low, c.low, 1e-14);
    EXPECT_NEAR(interval->high, c.high, 1e-14);
  }
}

TEST(NewcombeIntervalTest, NoneWhenEitherHasNoTrials) {
  EXPECT_FALSE(newcombeInterval({0, 0}, {3, 10}));
  EXPECT_FALSE(newcombeInterval({3, 10}, {0, 0}));
}

}  // namespace
}  // namespace quillmere
