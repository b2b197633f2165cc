// A point's replicates are averaged first, so the indices describe the mean response and
// replicate noise enters only through the means.
#include "sweep/report/SensitivityAnalysis.h"

#include <algorithm>
#include <cmath>

#include "design/MorrisDesign.h"
#include "design/MorrisEffects.h"
#include "design/SobolIndices.h"

namespace quillmere {

namespace {

struct PointValues {
  std::vector<double> means;
  std::optional<ReplicateNoise> noise;
  // Each mean's noise variance s_p^2 / R_p; empty unless every point has two replicates.
  std::vector<double> meanNoise;
  // A replicate mean's noise variance over the points, s^2 times the mean of 1 / R_p.
  std::optional<double> noiseOfMeans;
};

// Sample variance (n - 1) of values given by their count, sum and sum of squares.
double varianceOf(double count, double sum, double squares) {
  return (squares - sum * sum / count) / (count - 1);
}

// Each point's mean over its replicates, and the pooled within-point variance against the
// variance of single runs and of the means.
PointValues pointValues(ResultStore& store, const SweepPlan& plan, const RunMetric& metric) {
  std::vector<double> sums(plan.points.size(), 0.0);
  std::vector<double> squares(plan.points.size(), 0.0);
  std::vector<std::int64_t> counts(plan.points.size(), 0);
  std::int64_t done = 0, unreached = 0;
  const std::size_t m = metricIndex(metric);
  store.readDoneRuns([&](const ResultStore::DoneRun& run) {
    const auto point = static_cast<std::size_t>(run.point);
    if (point >= sums.size()) return;
    ++done;
    if (!run.metrics[m]) ++unreached;
    // An infinite value, as a value the checks accept can make, is no value either.
    if (!run.metrics[m] || !std::isfinite(*run.metrics[m])) return;
    sums[point] += *run.metrics[m];
    squares[point] += *run.metrics[m] * *run.metrics[m];
    ++counts[point];
  });
  // Estimators over a design with holes would weigh its rows unequally without a word.
  if (done < plan.runCount()) {
    throw SensitivityError(std::to_string(plan.runCount() - done) + " of " +
                           std::to_string(plan.runCount()) +
                           " runs of the design are not done; run the sweep to its end first");
  }
  // The generations of the runs that reached it alone would leave out what decides the most.
  if (metric.kind == MetricKind::Generation && unreached > 0) {
    throw SensitivityError(std::string(metric.name) + " is not reached in " +
                           std::to_string(unreached) + " of " + std::to_string(done) +
                           " runs, and the indices need a value of every run: choose a mean, "
                           "a share or a 0/1 indicator");
  }
  PointValues values{std::vector<double>(sums.size()), std::nullopt, {}, std::nullopt};
  const bool replicated = std::ranges::all_of(counts, [](std::int64_t n) { return n >= 2; });
  if (replicated) values.meanNoise.resize(sums.size());
  std::int64_t missing = 0;
  double within = 0, freedom = 0, inverseCounts = 0, runs = 0, runSum = 0, runSquares = 0;
  double meanSum = 0, meanSquares = 0;
  for (std::size_t p = 0; p < sums.size(); ++p) {
    if (counts[p] == 0) {
      ++missing;
      continue;
    }
    const auto n = static_cast<double>(counts[p]);
    values.means[p] = sums[p] / n;
    within += squares[p] - sums[p] * sums[p] / n;
    if (replicated) values.meanNoise[p] = varianceOf(n, sums[p], squares[p]) / n;
    freedom += n - 1;
    inverseCounts += 1 / n;
    runs += n;
    runSum += sums[p];
    runSquares += squares[p];
    meanSum += values.means[p];
    meanSquares += values.means[p] * values.means[p];
  }
  if (missing > 0) {
    throw SensitivityError(std::to_string(missing) + " of " + std::to_string(sums.size()) +
                           " points have no run with a finite value of " +
                           std::string(metric.name));
  }
  const auto points = static_cast<double>(sums.size());
  const double runVariance = varianceOf(runs, runSum, runSquares);
  const double meanVariance = varianceOf(points, meanSum, meanSquares);
  if (freedom > 0 && runVariance > 0 && meanVariance > 0) {
    const double noise = within / freedom;
    values.noiseOfMeans = noise * inverseCounts / points;
    values.noise =
        ReplicateNoise{noise / runVariance, noise * inverseCounts / points / meanVariance};
  }
  return values;
}

void copyIndices(const SobolIndices& indices, std::vector<SensitivityRow>& rows) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const SobolIndex& index = indices.indices[i];
    rows[i].s1 = index.firstOrder;
    rows[i].s1Interval = index.firstOrderInterval;
    rows[i].st = index.total;
    rows[i].stInterval = index.totalInterval;
  }
}

}  // namespace

Sensitivity analyseSensitivity(ResultStore& store, const SweepPlan& plan, const RunMetric& metric,
                               std::size_t resamples, std::uint64_t seed) {
  const SamplingDesign& design = plan.design;
  if (design.method != SamplingDesign::Method::Sobol &&
      design.method != SamplingDesign::Method::Morris) {
    throw SensitivityError("the sweep's design is " + methodName(design.method) +
                           "; sensitivity needs method = \"sobol\" or \"morris\"");
  }
  const PointValues values = pointValues(store, plan, metric);
  const std::vector<double>& outputs = values.means;
  const std::size_t k = design.parameters.size();
  const auto n = static_cast<std::size_t>(design.samples);
  Sensitivity result{design.method, design.samples, {}, values.noise, std::nullopt, std::nullopt};
  for (const SampledParameter& sampled : design.parameters) {
    result.rows.push_back({.parameter = std::string(sampled.parameter->column)});
  }
  if (design.method == SamplingDesign::Method::Sobol) {
    const SaltelliLayout layout = design.saltelliLayout();
    if (layout.seedBlock) result.rows.push_back({.parameter = std::string(kSeedFactorName)});
    const SobolIndices indices =
        estimateSobolIndices(layout, outputs, BootstrapSettings{resamples, seed});
    if (!(indices.variance > 0)) {
      throw SensitivityError(std::string(metric.name) +
                             " takes one value at every point of A and B; its indices are not "
                             "defined");
    }
    copyIndices(indices, result.rows);
    if (!values.meanNoise.empty()) {
      // With seeds from the values, which differences carry noise follows from the seeds.
      std::vector<std::uint64_t> seedKeys;
      if (!design.sharesSeeds()) {
        for (std::size_t p = 0; p < outputs.size(); ++p) {
          seedKeys.push_back(plan.seedKey(static_cast<std::int32_t>(p)));
        }
      }
      const SobolIndices corrected =
          estimateSobolIndices(layout, outputs, BootstrapSettings{resamples, seed},
                               OutputNoise{values.meanNoise, seedKeys});
      MeanResponse mean{corrected.noise / corrected.variance, design.sharesSeeds(),
                        std::vector<SensitivityRow>(result.rows.begin(), result.rows.begin() + k)};
      copyIndices(corrected, mean.rows);
      result.meanResponse = std::move(mean);
    }
  } else {
    const MorrisDesign morris(k, n, plan.baseSeed, static_cast<std::size_t>(design.levels));
    const std::vector<MorrisEffect> effects =
        estimateMorrisEffects(morris, outputs, BootstrapSettings{resamples, seed});
    for (std::size_t i = 0; i < k; ++i) {
      result.rows[i].mu = effects[i].mean;
      result.rows[i].muStar = effects[i].meanAbsolute;
      result.rows[i].muStarInterval = effects[i].meanAbsoluteInterval;
      result.rows[i].sigma = effects[i].standardDeviation;
    }
    if (values.noiseOfMeans) {
      result.noiseFloor = morrisNoiseFloor(*values.noiseOfMeans, morris.delta());
    }
  }
  return result;
}

}  // namespace quillmere
