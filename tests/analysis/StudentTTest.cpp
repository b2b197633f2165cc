// Student's t against the published tables and scipy 1.10 (scipy.stats.t).
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <numbers>

#include "analysis/StudentT.h"

namespace quillmere {
namespace {

// P(T <= t), from the two-sided p-value and the distribution's symmetry.
double cdf(double t, double degrees) {
  const double halfTail = studentTTwoSidedP(t, degrees) / 2;
  return t < 0 ? halfTail : 1.0 - halfTail;
}

TEST(StudentTDistributionTest, QuantilesMatchTheTables) {
  const struct {
    double degrees, t;
  } cases[] = {{1, 12.7062047},  {2, 4.30265273},  {4, 2.77644511},   {10, 2.22813885},
               {19, 2.09302405}, {30, 2.04227246}, {1000, 1.96233908}};
  for (const auto& c : cases) {
    EXPECT_NEAR(studentTQuantile(0.975, c.degrees), c.t, 1e-7) << c.degrees;
  }
}

TEST(StudentTDistributionTest, QuantilesMatchScipy) {
  // scipy 1.10: t.ppf(probability, degrees) polished by Newton steps on t.cdf and t.sf, as t.ppf
  // alone is good to about 1e-9 only (12.706204736432 at 0.975 and 1 degree, not 12.706204736175);
  // near 0.5 from the density at 0. All confirmed to 1e-15 with mpmath 1.2 at 40 digits.
  const struct {
    double probability, degrees, t;
  } cases[] = {
      {0.975, 1, 12.706204736174694},    {0.975, 1000, 1.9623390808264078},
      {0.975, 1.5, 6.016663104427929},   {0.975, 7.3, 2.3450667365477025},
      {0.95, 7.3, 1.8829300179564303},   {0.025, 12.4, -2.1710431176628866},
      {0.6, 2.5, 0.2814595127485476},    {0.5000001, 5, 2.634305522753727e-07},
      {0.999999, 3, 103.29946777942892}, {1e-12, 2.2, -221177.17510517943},
      {0.9, 0.5, 10.270324410234512},    {0.975, 1e5, 1.9599877075346095},
      {0.3, 1e6, -0.5244006798602091},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(studentTQuantile(c.probability, c.degrees), c.t, 1e-12 * std::fabs(c.t))
        << c.probability << " " << c.degrees;
  }
}

TEST(StudentTDistributionTest, QuantilesMatchClosedFormsForOneAndTwoDegrees) {
  // One degree is Cauchy's distribution, t = tan(pi (p - 1/2)), written near the tails as a
  // cotangent whose argument keeps its digits; two give t = (2p - 1) / sqrt(2p (1 - p)).
  const auto cauchyQuantile = [](double p) {
    if (p < 0.25) return -1 / std::tan(std::numbers::pi * p);
    if (p > 0.75) return 1 / std::tan(std::numbers::pi * (1 - p));
    return std::tan(std::numbers::pi * (p - 0.5));
  };
  for (const double p : {1e-6, 0.025, 0.3, 0.5001, 0.9, 0.975, 0.999}) {
    const double cauchy = cauchyQuantile(p);
    const double two = (2 * p - 1) / std::sqrt(2 * p * (1 - p));
    EXPECT_NEAR(studentTQuantile(p, 1), cauchy, 1e-13 * std::fabs(cauchy)) << p;
    EXPECT_NEAR(studentTQuantile(p, 2), two, 1e-13 * std::fabs(two)) << p;
  }
}

TEST(StudentTDistributionTest, CdfAndTwoSidedPMatchScipy) {
  // scipy 1.10: t.cdf(t, degrees) and 2 t.sf(|t|, degrees), confirmed with mpmath.
  const struct {
    double t, degrees, cdf, p;
  } cases[] = {
      {0.0, 3, 0.5, 1.0},
      {1.5, 3, 0.8847080673775886, 0.23058386524482283},
      {-1.5, 3, 0.11529193262241141, 0.23058386524482283},
      {2.2, 9.7, 0.9733770476295729, 0.05324590474085415},
      {-0.001, 4, 0.499625000078125, 0.99925000015625},
      {40.0, 2, 0.9996877926639076, 0.0006244146721847406},
      {-12.0, 6.5, 5.624612494101039e-06, 1.1249224988202079e-05},
      {3.0, 0.7, 0.8583143303494871, 0.28337133930102587},
      {0.5, 1e6, 0.6914624062638142, 0.6170751874723717},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.t << " " << c.degrees);
    EXPECT_NEAR(cdf(c.t, c.degrees), c.cdf, 1e-12 * c.cdf);
    EXPECT_NEAR(studentTTwoSidedP(c.t, c.degrees), c.p, 1e-12 * c.p);
  }
}

TEST(StudentTDistributionTest, QuantileInvertsTheCdf) {
  for (const double degrees : {0.3, 1.0, 2.7, 25.0, 400.0}) {
    for (const double probability : {1e-8, 0.01, 0.2, 0.49, 0.51, 0.8, 0.99}) {
      EXPECT_NEAR(cdf(studentTQuantile(probability, degrees), degrees), probability,
                  1e-12 * probability)
          << probability << " " << degrees;
    }
  }
}

TEST(StudentTDistributionTest, EndsAndInvalidArguments) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(studentTQuantile(0.0, 5), -kInf);
  EXPECT_EQ(studentTQuantile(1.0, 5), kInf);
  EXPECT_EQ(studentTQuantile(0.5, 5), 0.0);
  EXPECT_EQ(cdf(-kInf, 5), 0.0);
  EXPECT_EQ(cdf(kInf, 5), 1.0);
  EXPECT_EQ(studentTTwoSidedP(kInf, 5), 0.0);
  for (const double degrees : {0.0, -1.0, kInf, kNaN}) {
    EXPECT_TRUE(std::isnan(studentTQuantile(0.975, degrees))) << degrees;
    EXPECT_TRUE(std::isnan(cdf(1.0, degrees))) << degrees;
    EXPECT_TRUE(std::isnan(studentTTwoSidedP(1.0, degrees))) << degrees;
  }
  for (const double probability : {-0.1, 1.1, kNaN}) {
    EXPECT_TRUE(std::isnan(studentTQuantile(probability, 5))) << probability;
  }
  EXPECT_TRUE(std::isnan(cdf(kNaN, 5)));
  EXPECT_TRUE(std::isnan(studentTTwoSidedP(kNaN, 5)));
}

}  // namespace
}  // namespace quillmere
