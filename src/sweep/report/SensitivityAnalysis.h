// Which parameters drive a run metric: Sobol' indices of a sobol design, elementary effects
// of a morris design, from the mean of the metric over each point's done replicates.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "design/SobolIndices.h"
#include "sweep/execute/MetricTable.h"
#include "sweep/plan/SweepPlan.h"
#include "sweep/store/ResultStore.h"

namespace quillmere {

// The row of the seed's own indices, after the parameters', in a sobol design with a seed block.
inline constexpr std::string_view kSeedFactorName = "seed";

struct SensitivityRow {
  std::string parameter;
  // Sobol': first-order and total indices with their 95 % bootstrap intervals, none where a
  // resample gives no estimate.
  double s1 = 0, st = 0;
  std::optional<BootstrapInterval> s1Interval = {}, stInterval = {};
  // Morris: mean, mean of absolute values and SD of the elementary effects, per unit of the
  // parameter's range.
  double mu = 0, muStar = 0, sigma = 0;
  std::optional<BootstrapInterval> muStarInterval = {};  // 95 % bootstrap over trajectories
};

// The noise from replicates: the pooled within-point variance s2 = sum_p sum_r (y_pr - mean_p)^2
// / sum_p (R_p - 1), as a share of the variance of single runs, and s2 times the mean of 1/R_p
// as a share of the variance of the points' replicate means, which the indices use.
struct ReplicateNoise {
  double ofRun;
  double ofMean;
};

// Sobol' indices of the mean response: the noise left in the replicate means taken off, as
// SobolIndices describes. With the seed a factor of the design, A_B^(i) runs A's seeds and
// only Var(Y) is corrected: ST keeps the noise that parameter i changes.
struct MeanResponse {
  double noiseShare;   // the variance taken off (s_p^2 / R_p over A and B) over Var(Y)
  bool noiseInTotals;  // ST still includes the noise each parameter changes
  std::vector<SensitivityRow> rows;  // the parameters, in the sweep file's order
};

struct Sensitivity {
  SamplingDesign::Method method;
  std::int64_t samples;
  std::vector<SensitivityRow> rows;  // in the sweep file's order of the parameters, then the seed
  std::optional<ReplicateNoise> noise;  // with two or more replicates of some point
  // sobol with two or more replicates at every point; none where the indices include the
  // noise.
  std::optional<MeanResponse> meanResponse;
  // morris with replicates: the mu* of a parameter that changes only the random draws.
  std::optional<double> noiseFloor;
};

// Thrown when the sweep has no such design, runs are missing, a point lacks a value of the
// metric or the metric does not vary.
class SensitivityError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// `plan` is the sweep the database holds; the bootstrap draws from SplitMix64(seed).
Sensitivity analyseSensitivity(ResultStore& store, const SweepPlan& plan, const RunMetric& metric,
                               std::size_t resamples, std::uint64_t seed);

}  // namespace quillmere
