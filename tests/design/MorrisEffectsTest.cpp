// Morris's elementary effects on functions whose effects are known.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <span>
#include <stdexcept>
#include <vector>

#include "design/MorrisEffects.h"
#include "design/SplitMix64.h"

namespace quillmere {
namespace {

template <class Model>
std::vector<double> outputsOf(const MorrisDesign& design, Model model) {
  std::vector<double> outputs(design.points().rows());
  for (std::size_t r = 0; r < outputs.size(); ++r) outputs[r] = model(design.points().row(r));
  return outputs;
}

// A linear function's elementary effect of a factor is its coefficient at every step, up
// or down.
TEST(MorrisEffectsTest, LinearFunctionGivesItsCoefficients) {
  const std::vector<double> coefficients{3, -2, 0.5, 0};
  const MorrisDesign design(4, 12, 21);
  const auto effects = estimateMorrisEffects(design, outputsOf(design, [&](auto x) {
                                               double sum = 0;
                                               for (std::size_t i = 0; i < coefficients.size(); ++i)
                                                 sum += coefficients[i] * x[i];
                                               return sum;
                                             }));
  ASSERT_EQ(effects.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(effects[i].mean, coefficients[i], 1e-12) << "factor " << i;
    EXPECT_NEAR(effects[i].meanAbsolute, std::abs(coefficients[i]), 1e-12) << "factor " << i;
    EXPECT_NEAR(effects[i].standardDeviation, 0, 1e-12) << "factor " << i;
  }
}

// f = 2 x1 + x2^2 on the grid {0, 1/3, 2/3, 1}: the step of x2 joins a low level x to
// x + 2/3, in whichever direction, so its effect is ((x + 2/3)^2 - x^2) / (2/3) = 2x + 2/3:
// 2/3 from level 0 and 4/3 from level 1/3.
TEST(MorrisEffectsTest, SquaredFactorVariesWithItsLevel) {
  const std::size_t r = 40;
  const MorrisDesign design(2, r, 5);
  const auto effects = estimateMorrisEffects(
      design, outputsOf(design, [](auto x) { return 2 * x[0] + x[1] * x[1]; }));
  std::vector<double> expected;
  for (std::size_t t = 0; t < r; ++t) {
    const double low = std::min(design.points().at(design.rowOf(t, 0), 1),
                                design.points().at(design.rowOf(t, 2), 1));
    expected.push_back(2 * low + 2.0 / 3.0);
  }
  double mean = 0;
  for (const double e : expected) mean += e / r;
  double squares = 0;
  for (const double e : expected) squares += (e - mean) * (e - mean);
  const double sd = std::sqrt(squares / (r - 1));
  ASSERT_GT(sd, 0.1) << "the seed should give both low levels";

  EXPECT_NEAR(effects[0].mean, 2, 1e-12);
  EXPECT_NEAR(effects[0].standardDeviation, 0, 1e-12);
  EXPECT_NEAR(effects[1].mean, mean, 1e-12);
  EXPECT_NEAR(effects[1].meanAbsolute, mean, 1e-12);
  EXPECT_NEAR(effects[1].standardDeviation, sd, 1e-12);
  for (const double e : expected)
    EXPECT_TRUE(std::abs(e - 2.0 / 3) < 1e-12 || std::abs(e - 4.0 / 3) < 1e-12);
}

// f = x1 x2 - x1: the effect of x1 is x2 - 1, never positive, so mu* = -mu; that of x2 is x1.
TEST(MorrisEffectsTest, MeanAbsoluteIsMinusTheMeanWhenNoEffectIsPositive) {
  const MorrisDesign design(2, 30, 8);
  const auto effects =
      estimateMorrisEffects(design, outputsOf(design, [](auto x) { return x[0] * x[1] - x[0]; }));
  EXPECT_LT(effects[0].mean, 0);
  EXPECT_NEAR(effects[0].meanAbsolute, -effects[0].mean, 1e-12);
  EXPECT_GT(effects[0].standardDeviation, 0);
  EXPECT_GT(effects[1].mean, 0);
  EXPECT_NEAR(effects[1].meanAbsolute, effects[1].mean, 1e-12);
}

TEST(MorrisEffectsTest, OneTrajectoryHasNoSpread) {
  const MorrisDesign design(3, 1, 2);
  const auto effects =
      estimateMorrisEffects(design, outputsOf(design, [](auto x) { return x[0]; }));
  EXPECT_NEAR(effects[0].mean, 1, 1e-12);
  EXPECT_TRUE(std::isnan(effects[0].standardDeviation));
}

// A standard normal draw from a seed: Box-Muller on SplitMix64(seed).
double gaussian(std::uint64_t seed) {
  SplitMix64 draws(seed);
  const double u1 = 1 - draws.nextUnit();
  const double u2 = draws.nextUnit();
  return std::sqrt(-2 * std::log(u1)) * std::cos(2 * std::numbers::pi * u2);
}

// sin x1 + 7 sin^2 x2 + 0.1 x3^4 sin x1 on [-pi, pi]^3, and a fourth factor without effect.
double ishigami(std::span<const double> u) {
  constexpr double pi = std::numbers::pi;
  const double x1 = (2 * u[0] - 1) * pi, x2 = (2 * u[1] - 1) * pi, x3 = (2 * u[2] - 1) * pi;
  return std::sin(x1) + 7 * std::sin(x2) * std::sin(x2) + 0.1 * std::pow(x3, 4) * std::sin(x1);
}

// E|N(0, 2 v)| / delta: for v = 1 and delta = 2/3, sqrt(2) sqrt(2 / pi) 3 / 2 = 3 / sqrt(pi).
TEST(MorrisEffectsTest, TheNoiseFloorIsTheMeanAbsoluteDifferenceOfTwoNoises) {
  EXPECT_NEAR(morrisNoiseFloor(1, 2.0 / 3.0), 3 / std::sqrt(std::numbers::pi), 1e-15);
  EXPECT_NEAR(morrisNoiseFloor(0.25, 0.5), 2 * std::sqrt(0.5) * std::sqrt(2 / std::numbers::pi),
              1e-15);
  EXPECT_EQ(morrisNoiseFloor(0, 0.5), 0.0);
}

// Ishigami plus noise of variance 4 averaged over 4 replicates (a mean's noise variance 1):
// the inert fourth factor's mu* is exactly 0 when a trajectory keeps one seed, and with a
// seed of its own at every run it is noise alone, the floor inside its bootstrap interval.
TEST(MorrisEffectsTest, AnInertFactorOfANoisyModelSitsAtZeroOrAtTheNoiseFloor) {
  constexpr double sigma = 2;
  constexpr std::size_t replicates = 4;
  const MorrisDesign design(4, 400, 9);
  for (const bool sharedSeeds : {true, false}) {
    SCOPED_TRACE(sharedSeeds ? "one seed a trajectory" : "a seed a run");
    std::vector<double> outputs(design.points().rows());
    for (std::size_t r = 0; r < outputs.size(); ++r) {
      const std::uint64_t key = sharedSeeds ? MorrisDesign::trajectoryOf(r, 4) : r;
      double noise = 0;
      for (std::size_t q = 0; q < replicates; ++q) noise += gaussian(key * replicates + q);
      outputs[r] = ishigami(design.points().row(r)) + sigma * noise / replicates;
    }
    const std::vector<MorrisEffect> effects = estimateMorrisEffects(design, outputs, {1000, 3});
    const MorrisEffect& inert = effects[3];
    ASSERT_TRUE(inert.meanAbsoluteInterval);
    const BootstrapInterval interval = *inert.meanAbsoluteInterval;
    if (sharedSeeds) {
      EXPECT_EQ(inert.meanAbsolute, 0.0);
      EXPECT_EQ(interval.lower, 0.0);
      EXPECT_EQ(interval.upper, 0.0);
    } else {
      const double floor = morrisNoiseFloor(sigma * sigma / replicates, design.delta());
      EXPECT_LE(interval.lower, floor);
      EXPECT_GE(interval.upper, floor);
      EXPECT_LT(interval.upper - interval.lower, 0.3 * floor);
    }
    // The real factors stand far above the floor, their mu* inside their intervals.
    for (std::size_t i = 0; i < 3; ++i) {
      ASSERT_TRUE(effects[i].meanAbsoluteInterval);
      // x2's effects all have one size on this grid: its interval is a point, summed apart.
      EXPECT_LE(effects[i].meanAbsoluteInterval->lower, effects[i].meanAbsolute + 1e-12);
      EXPECT_GE(effects[i].meanAbsoluteInterval->upper, effects[i].meanAbsolute - 1e-12);
      EXPECT_GT(effects[i].meanAbsoluteInterval->lower,
                2 * morrisNoiseFloor(sigma * sigma / replicates, design.delta()));
    }
  }
}

TEST(MorrisEffectsTest, RejectsOutputsThatDoNotFillTheDesign) {
  const MorrisDesign design(3, 2, 1);
  EXPECT_THROW(estimateMorrisEffects(design, std::vector<double>(7, 0.0)), std::invalid_argument);
}

}  // namespace
}  // namespace quillmere
