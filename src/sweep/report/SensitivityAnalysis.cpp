// A point's replicates are averaged first, so the indices describe the mean response and
// replicate noise enters only through the means.
#include "sweep/report/SensitivityAnalysis.h"

#include <cmath>

#include "design/MorrisDesign.h"
#include "design/MorrisEffects.h"
#include "design/SobolIndices.h"

namespace quillmere {

namespace {

std::vector<double> pointMeans(ResultStore& store, const SweepPlan& plan, const RunMetric& metric) {
  std::vector<double> sums(plan.points.size(), 0.0);
  std::vector<std::int64_t> counts(plan.points.size(), 0);
  std::int64_t done = 0;
  const std::size_t m = metricIndex(metric);
  store.readDoneRuns([&](const ResultStore::DoneRun& run) {
    const auto point = static_cast<std::size_t>(run.point);
    if (point >= sums.size()) return;
    ++done;
    // An infinite value, as a value the checks accept can make, is no value either.
    if (!run.metrics[m] || !std::isfinite(*run.metrics[m])) return;
    sums[point] += *run.metrics[m];
    ++counts[point];
  });
  // Estimators over a design with holes would weigh its rows unequally without a word.
  if (done < plan.runCount()) {
    throw SensitivityError(std::to_string(plan.runCount() - done) + " of " +
                           std::to_string(plan.runCount()) +
                           " runs of the design are not done; run the sweep to its end first");
  }
  std::int64_t missing = 0;
  for (std::size_t p = 0; p < sums.size(); ++p) {
    if (counts[p] == 0) {
      ++missing;
    } else {
      sums[p] /= static_cast<double>(counts[p]);
    }
  }
  if (missing > 0) {
    throw SensitivityError(std::to_string(missing) + " of " + std::to_string(sums.size()) +
                           " points have no run with a finite value of " +
                           std::string(metric.name));
  }
  return sums;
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
  const std::vector<double> outputs = pointMeans(store, plan, metric);
  const std::size_t k = design.parameters.size();
  const auto n = static_cast<std::size_t>(design.samples);
  Sensitivity result{design.method, design.samples, {}};
  for (const SampledParameter& sampled : design.parameters) {
    result.rows.push_back({std::string(sampled.parameter->name)});
  }
  if (design.method == SamplingDesign::Method::Sobol) {
    const SaltelliLayout layout = design.saltelliLayout();
    if (layout.seedBlock) result.rows.push_back({std::string(kSeedFactorName)});
    const SobolIndices indices =
        estimateSobolIndices(layout, outputs, BootstrapSettings{resamples, seed});
    if (!(indices.variance > 0)) {
      throw SensitivityError(std::string(metric.name) +
                             " takes one value at every point of A and B; its indices are not "
                             "defined");
    }
    for (std::size_t i = 0; i < layout.factors(); ++i) {
      const SobolIndex& index = indices.indices[i];
      SensitivityRow& row = result.rows[i];
      row.s1 = index.firstOrder;
      row.s1Interval = index.firstOrderInterval;
      row.st = index.total;
      row.stInterval = index.totalInterval;
    }
  } else {
    const MorrisDesign morris(k, n, plan.baseSeed, static_cast<std::size_t>(design.levels));
    const std::vector<MorrisEffect> effects = estimateMorrisEffects(morris, outputs);
    for (std::size_t i = 0; i < k; ++i) {
      result.rows[i].mu = effects[i].mean;
      result.rows[i].muStar = effects[i].meanAbsolute;
      result.rows[i].sigma = effects[i].standardDeviation;
    }
  }
  return result;
}

}  // namespace quillmere
