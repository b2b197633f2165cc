// Sobol' indices: the estimators on a hand-computed case, the analytic indices of the
// Ishigami and G functions inside the bootstrap intervals, and the shared resampled rows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <numbers>
#include <optional>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

#include "design/RangeMapping.h"
#include "design/SaltelliDesign.h"
#include "design/SobolIndices.h"
#include "design/SplitMix64.h"

namespace quillmere {
namespace {

using Model = std::function<double(std::span<const double>)>;

std::vector<double> outputsOf(const SaltelliDesign& design, const Model& model) {
  std::vector<double> outputs(design.points().rows());
  for (std::size_t r = 0; r < outputs.size(); ++r) outputs[r] = model(design.points().row(r));
  return outputs;
}

// A standard normal draw from a seed: Box-Muller on SplitMix64(seed).
double gaussian(std::uint64_t seed) {
  SplitMix64 draws(seed);
  const double u1 = 1 - draws.nextUnit();
  const double u2 = draws.nextUnit();
  return std::sqrt(-2 * std::log(u1)) * std::cos(2 * std::numbers::pi * u2);
}

// A stochastic model: model(x) plus Gaussian noise of SD sigma drawn from the run's seed, the
// seed being the run's row of the layout's seed column.
std::vector<double> noisyOutputsOf(const SaltelliDesign& design, const Model& model, double sigma) {
  std::vector<double> outputs = outputsOf(design, model);
  for (std::size_t r = 0; r < outputs.size(); ++r) {
    outputs[r] += sigma * gaussian(design.layout().seedRowOf(r));
  }
  return outputs;
}

// R replicates of each run of model(x) plus noise of SD sigma: their means, and each mean's
// noise variance s^2 / R from its replicates. Replicate q of a run draws from seed
// key R + q, the key being its row of the seed column with shared seeds, else the run itself.
struct Replicated {
  std::vector<double> means;
  std::vector<double> noise;
};

Replicated replicatedOutputsOf(const SaltelliDesign& design, const Model& model, double sigma,
                               std::size_t replicates, bool sharedSeeds) {
  const std::vector<double> exact = outputsOf(design, model);
  Replicated result{std::vector<double>(exact.size()), std::vector<double>(exact.size())};
  const auto count = static_cast<double>(replicates);
  for (std::size_t r = 0; r < exact.size(); ++r) {
    const std::uint64_t key = sharedSeeds ? design.layout().seedRowOf(r) : r;
    double sum = 0, squares = 0;
    for (std::size_t q = 0; q < replicates; ++q) {
      const double y = exact[r] + sigma * gaussian(key * replicates + q);
      sum += y;
      squares += y * y;
    }
    result.means[r] = sum / count;
    result.noise[r] = (squares - sum * sum / count) / (count - 1) / count;
  }
  return result;
}

constexpr double kIshigamiA = 7;
constexpr double kIshigamiB = 0.1;

// sin x1 + a sin^2 x2 + b x3^4 sin x1 on [-pi, pi]^3.
double ishigami(std::span<const double> u) {
  constexpr double pi = std::numbers::pi;
  const double x1 = mapToRange(u[0], -pi, pi);
  const double x2 = mapToRange(u[1], -pi, pi);
  const double x3 = mapToRange(u[2], -pi, pi);
  return std::sin(x1) + kIshigamiA * std::sin(x2) * std::sin(x2) +
         kIshigamiB * std::pow(x3, 4) * std::sin(x1);
}

struct Analytic {
  double firstOrder;
  double total;
};

// The analytic value inside each interval, and the intervals narrow enough to mean something.
// Ishigami with a = 7, b = 0.1 on [-pi, pi]^3: V1 = (1 + b pi^4 / 5)^2 / 2, V2 = a^2 / 8,
// V13 = 8 b^2 pi^8 / 225, and V their sum.
struct IshigamiVariances {
  double v1, v2, v13;
  double total() const { return v1 + v2 + v13; }
};

IshigamiVariances ishigamiVariances() {
  constexpr double a = kIshigamiA;
  constexpr double b = kIshigamiB;
  constexpr double pi = std::numbers::pi;
  return {0.5 * std::pow(1 + b * std::pow(pi, 4) / 5, 2), a * a / 8,
          8 * b * b * std::pow(pi, 8) / 225};
}

// Its indices as shares of V plus a noise's variance.
std::vector<Analytic> ishigamiIndices(double noise) {
  const IshigamiVariances v = ishigamiVariances();
  const double variance = v.total() + noise;
  return {{v.v1 / variance, (v.v1 + v.v13) / variance},
          {v.v2 / variance, v.v2 / variance},
          {0, v.v13 / variance}};
}

void expectInsideIntervals(const SobolIndices& estimated, const std::vector<Analytic>& analytic) {
  ASSERT_EQ(estimated.indices.size(), analytic.size());
  for (std::size_t i = 0; i < analytic.size(); ++i) {
    const SobolIndex& index = estimated.indices[i];
    ASSERT_TRUE(index.firstOrderInterval && index.totalInterval) << i + 1;
    const BootstrapInterval s1 = *index.firstOrderInterval;
    const BootstrapInterval st = *index.totalInterval;
    EXPECT_LE(s1.lower, analytic[i].firstOrder) << "S1 of " << i + 1;
    EXPECT_GE(s1.upper, analytic[i].firstOrder) << "S1 of " << i + 1;
    EXPECT_LE(st.lower, analytic[i].total) << "ST of " << i + 1;
    EXPECT_GE(st.upper, analytic[i].total) << "ST of " << i + 1;
    EXPECT_LT(s1.upper - s1.lower, 0.1);
    EXPECT_LT(st.upper - st.lower, 0.1);
    EXPECT_LE(s1.lower, index.firstOrder);
    EXPECT_GE(s1.upper, index.firstOrder);
  }
}

// Base rows (f(A), f(B), f(A_B^(1))) = (1, 3, 2), (5, 0, 4), (2, 2, 6). Centred on the mean
// 13/6 of A and B: Var = 89/36, V = 7/9, E = 3, so S1 = 28/89 and ST = 108/89. Without the
// centring S1 would be 132/89.
TEST(SobolIndicesTest, HandComputedEstimates) {
  const std::vector<double> outputs{1, 3, 2, 5, 0, 4, 2, 2, 6};
  const SobolIndices result = estimateSobolIndices({1, 3}, outputs, {10, 1});
  EXPECT_NEAR(result.variance, 89.0 / 36.0, 1e-14);
  ASSERT_EQ(result.indices.size(), 1u);
  EXPECT_NEAR(result.indices[0].firstOrder, 28.0 / 89.0, 1e-14);
  EXPECT_NEAR(result.indices[0].total, 108.0 / 89.0, 1e-14);
}

// The same rows, 10 resamples from seed 1: computed independently (a separate SplitMix64
// drawing the rows, numpy's percentile). The upper first-order bound lies between the two
// largest of the ten estimates, 0.5 and 5/6.
TEST(SobolIndicesTest, HandComputedIntervals) {
  const std::vector<double> outputs{1, 3, 2, 5, 0, 4, 2, 2, 6};
  const SobolIndex index = estimateSobolIndices({1, 3}, outputs, {10, 1}).indices[0];
  EXPECT_NEAR(index.firstOrderInterval->lower, -0.5, 1e-12);
  EXPECT_NEAR(index.firstOrderInterval->upper, 0.5 + 0.775 / 3, 1e-12);
  EXPECT_NEAR(index.totalInterval->lower, 9.0 / 82.0, 1e-12);
  EXPECT_NEAR(index.totalInterval->upper, 16.5, 1e-12);
}

// Ishigami: S1 = (0.3139, 0.4424, 0), ST = (0.5576, 0.4424, 0.2437).
TEST(SobolIndicesTest, IshigamiIndicesInsideTheirIntervals) {
  const double variance = ishigamiVariances().total();
  const std::vector<Analytic> analytic = ishigamiIndices(0);
  EXPECT_NEAR(analytic[0].firstOrder, 0.3139, 5e-5);
  EXPECT_NEAR(analytic[1].firstOrder, 0.4424, 5e-5);
  EXPECT_NEAR(analytic[0].total, 0.5576, 5e-5);
  EXPECT_NEAR(analytic[2].total, 0.2437, 5e-5);

  const SaltelliDesign design(3, 8192);
  const SobolIndices result = estimateSobolIndices(design.layout(), outputsOf(design, ishigami));
  EXPECT_NEAR(result.variance, variance, 0.05 * variance);
  expectInsideIntervals(result, analytic);
}

// With the seed as a factor, Ishigami plus noise of variance s2 has Var = V + s2; the noise
// cancels from every A_B^(i) difference, so ST_i = V_Ti / (V + s2), and the seed block gives
// the noise share s2 / (V + s2) as the seed's S1 and ST (the noise adds, no interaction).
TEST(SobolIndicesTest, NoisyIshigamiGivesTheNoiseShareAsTheSeedsIndex) {
  constexpr double sigma = 3;
  const double variance = ishigamiVariances().total() + sigma * sigma;
  const double noise = sigma * sigma / variance;
  std::vector<Analytic> analytic = ishigamiIndices(sigma * sigma);
  analytic.push_back({noise, noise});

  const SaltelliDesign design(3, 8192, true);
  const SobolIndices result =
      estimateSobolIndices(design.layout(), noisyOutputsOf(design, ishigami, sigma));
  EXPECT_NEAR(result.variance, variance, 0.05 * variance);
  expectInsideIntervals(result, analytic);
}

// Ishigami plus noise of variance 9, four replicates a point: the replicate means carry noise
// of variance 9 / 4 = 2.25 beside V = 13.84. Taken off as the seeds require, the indices are
// the noiseless function's inside their intervals; left in, they miss them.
TEST(SobolIndicesTest, NoisyIshigamiCorrectedForTheNoiseOfItsMeans) {
  constexpr double sigma = 3;
  constexpr std::size_t replicates = 4;
  const double variance = ishigamiVariances().total();
  const std::vector<Analytic> analytic = ishigamiIndices(0);
  const struct {
    const char* name;
    bool sharedSeeds;
    bool corrected;
  } cases[] = {{"independent seeds, corrected", false, true},
               {"A's seeds in every A_B^(i), corrected", true, true},
               {"independent seeds, left in", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SaltelliDesign design(3, 8192, c.sharedSeeds);
    const Replicated outputs =
        replicatedOutputsOf(design, ishigami, sigma, replicates, c.sharedSeeds);
    // Without shared seeds every run has a seed of its own: its row.
    std::vector<std::uint64_t> keys;
    for (std::size_t r = 0; r < outputs.means.size() && !c.sharedSeeds; ++r) keys.push_back(r);
    const std::optional<OutputNoise> noise =
        c.corrected ? std::optional<OutputNoise>{{outputs.noise, keys}} : std::nullopt;
    SobolIndices result = estimateSobolIndices(design.layout(), outputs.means, {}, noise);
    EXPECT_NEAR(result.noise, c.corrected ? sigma * sigma / replicates : 0, 0.05);
    EXPECT_NEAR(result.variance, variance + sigma * sigma / replicates, 0.05 * variance);
    result.indices.resize(3);  // the parameters; a seed block's index follows them
    std::size_t inside = 0;
    for (std::size_t i = 0; i < 3; ++i) {
      const SobolIndex& index = result.indices[i];
      ASSERT_TRUE(index.firstOrderInterval && index.totalInterval);
      for (const auto& [interval, value] :
           {std::pair{*index.firstOrderInterval, analytic[i].firstOrder},
            std::pair{*index.totalInterval, analytic[i].total}}) {
        if (interval.lower <= value && value <= interval.upper) ++inside;
        EXPECT_LT(interval.upper - interval.lower, 0.15);
      }
    }
    if (c.corrected) {
      EXPECT_EQ(inside, 6u);
    } else {
      EXPECT_LE(inside, 3u);
    }
  }
}

// An input without effect gives f(A_B^(i)) = f(A) to the last bit when A_B^(i) keeps A's
// seed: its indices are exactly 0 however loud the noise.
TEST(SobolIndicesTest, AnInertInputOfANoisyModelGetsExactlyZeroWithSharedSeeds) {
  const SaltelliDesign design(2, 64, true);
  const SobolIndices result = estimateSobolIndices(design.layout(),
                                                   noisyOutputsOf(
                                                       design, [](auto u) { return u[0]; }, 5.0),
                                                   {200, 1});
  ASSERT_EQ(result.indices.size(), 3u);
  const SobolIndex& inert = result.indices[1];
  EXPECT_EQ(inert.firstOrder, 0.0);
  EXPECT_EQ(inert.total, 0.0);
  ASSERT_TRUE(inert.totalInterval);
  EXPECT_EQ(inert.totalInterval->lower, 0.0);
  EXPECT_EQ(inert.totalInterval->upper, 0.0);
  EXPECT_GT(result.indices[2].total, 0.9);  // the seed: nearly all of the variance is noise
}

// Sobol's G function with a = (0, 1, 4.5, 9, 99, 99): V_i = 1 / (3 (1 + a_i)^2),
// Var = prod (1 + V_i) - 1, S1_i = V_i / Var, ST_i = V_i prod_{j != i} (1 + V_j) / Var.
TEST(SobolIndicesTest, GFunctionIndicesInsideTheirIntervals) {
  const std::vector<double> weights{0, 1, 4.5, 9, 99, 99};
  const Model g = [&](std::span<const double> u) {
    double product = 1;
    for (std::size_t i = 0; i < weights.size(); ++i) {
      product *= (std::abs(4 * u[i] - 2) + weights[i]) / (1 + weights[i]);
    }
    return product;
  };
  std::vector<double> partial;
  double all = 1;
  for (const double w : weights) {
    partial.push_back(1 / (3 * (1 + w) * (1 + w)));
    all *= 1 + partial.back();
  }
  const double variance = all - 1;
  std::vector<Analytic> analytic;
  for (const double v : partial) analytic.push_back({v / variance, v * all / (1 + v) / variance});

  const SaltelliDesign design(6, 8192);
  const SobolIndices result = estimateSobolIndices(design.layout(), outputsOf(design, g));
  EXPECT_NEAR(result.variance, variance, 0.05 * variance);
  expectInsideIntervals(result, analytic);
}

// f = x1 with two parameters: A_B^(2) equals A in every base row, so a resample that keeps
// A, B and A_B^(2) on the same rows estimates exactly 0 for parameter 2, every time.
TEST(SobolIndicesTest, ResamplesTakeEveryMatrixFromTheSameRows) {
  const SaltelliDesign design(2, 256);
  const SobolIndices result =
      estimateSobolIndices(design.layout(), outputsOf(design, [](auto u) { return u[0]; }));
  const SobolIndex& inert = result.indices[1];
  EXPECT_EQ(inert.firstOrder, 0.0);
  EXPECT_EQ(inert.total, 0.0);
  ASSERT_TRUE(inert.firstOrderInterval && inert.totalInterval);
  EXPECT_EQ(inert.firstOrderInterval->lower, 0.0);
  EXPECT_EQ(inert.firstOrderInterval->upper, 0.0);
  EXPECT_EQ(inert.totalInterval->lower, 0.0);
  EXPECT_EQ(inert.totalInterval->upper, 0.0);
  EXPECT_NEAR(result.indices[0].firstOrder, 1.0, 0.05);
  EXPECT_NEAR(result.indices[0].total, 1.0, 0.05);
}

TEST(SobolIndicesTest, SameSeedSameIntervalsOtherSeedOthers) {
  const SaltelliDesign design(2, 64);
  const std::vector<double> outputs =
      outputsOf(design, [](auto u) { return u[0] + 2 * u[1] * u[1]; });
  const SobolIndices first = estimateSobolIndices(design.layout(), outputs, {200, 5});
  const SobolIndices again = estimateSobolIndices(design.layout(), outputs, {200, 5});
  const SobolIndices other = estimateSobolIndices(design.layout(), outputs, {200, 6});
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(first.indices[i].firstOrderInterval->lower,
              again.indices[i].firstOrderInterval->lower);
    EXPECT_EQ(first.indices[i].totalInterval->upper, again.indices[i].totalInterval->upper);
    EXPECT_NE(first.indices[i].firstOrderInterval->lower,
              other.indices[i].firstOrderInterval->lower);
    EXPECT_EQ(first.indices[i].firstOrder, other.indices[i].firstOrder);
  }
}

TEST(SobolIndicesTest, OutputsWithoutVarianceGiveNaNAndNoIntervals) {
  const SaltelliDesign design(2, 16);
  const SobolIndices result =
      estimateSobolIndices(design.layout(), std::vector<double>(64, 0.1), {50, 1});
  EXPECT_EQ(result.variance, 0.0);
  for (const SobolIndex& index : result.indices) {
    EXPECT_TRUE(std::isnan(index.firstOrder));
    EXPECT_TRUE(std::isnan(index.total));
    EXPECT_FALSE(index.firstOrderInterval);
    EXPECT_FALSE(index.totalInterval);
  }
}

// Four base rows: among 1000 resamples some draw one row four times and have no variance, so
// no interval can be given, while the estimates themselves are finite.
TEST(SobolIndicesTest, AResampleWithoutVarianceLeavesNoInterval) {
  const SaltelliDesign design(2, 4);
  const SobolIndices result = estimateSobolIndices(
      design.layout(), outputsOf(design, [](auto u) { return u[0] + u[1]; }), {1000, 1});
  for (const SobolIndex& index : result.indices) {
    EXPECT_TRUE(std::isfinite(index.total));
    EXPECT_FALSE(index.firstOrderInterval);
    EXPECT_FALSE(index.totalInterval);
  }
}

TEST(SobolIndicesTest, RejectsOutputsThatDoNotFillTheDesign) {
  const SaltelliLayout layout{2, 4};
  EXPECT_THROW(estimateSobolIndices(layout, std::vector<double>(15, 1.0)), std::invalid_argument);
  EXPECT_THROW(estimateSobolIndices(layout, std::vector<double>(16, 1.0), {0, 1}),
               std::invalid_argument);
}

}  // namespace
}  // namespace quillmere
