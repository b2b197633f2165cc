// Elementary effects along Morris trajectories and their mean, mean absolute value and spread.
#include "design/MorrisEffects.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <string>

#include "design/SplitMix64.h"

namespace quillmere {

// Turns the outputs of a Morris design into per-factor statistics and bootstrap intervals. Output
// differences along each trajectory become a factor-by-trajectory table of effects, and both the
// summary and the resampling read that table. The resampling draws trajectories rather than single
// effects, so the effects of one trajectory stay together across factors. The noise floor is a
// separate closed formula on the same scale as the mean absolute effect.
std::vector<MorrisEffect> estimateMorrisEffects(const MorrisDesign& design,
                                                std::span<const double> outputs,
                                                const BootstrapSettings& bootstrap) {
  if (outputs.size() != design.points().rows()) {
    throw std::invalid_argument("Morris effects: " + std::to_string(outputs.size()) +
                                " outputs for a design of " +
                                std::to_string(design.points().rows()) + " runs");
  }
  if (bootstrap.resamples < 1) {
    throw std::invalid_argument("Morris effects: bootstrap resamples must be at least 1");
  }
  const std::size_t k = design.factors();
  const std::size_t r = design.trajectories();
  // Effects of factor i at [i * r + t].
  std::vector<double> effects(k * r);
  for (std::size_t t = 0; t < r; ++t) {
    for (std::size_t s = 0; s < k; ++s) {
      const MorrisStep& step = design.step(t, s);
      const double change = outputs[design.rowOf(t, s + 1)] - outputs[design.rowOf(t, s)];
      // Multiplying by the direction undoes a downward move: outputs going from 5 to 3 on a step
      // of -1 give +2 / delta, which is 3 for delta 2/3. Each trajectory moves every factor once,
      // so every slot is filled exactly once.
      effects[step.factor * r + t] = step.direction * change / design.delta();
    }
  }

  std::vector<MorrisEffect> summary(k);
  const double count = static_cast<double>(r);
  for (std::size_t i = 0; i < k; ++i) {
    const std::span<const double> ee(effects.data() + i * r, r);
    double sum = 0;
    double absoluteSum = 0;
    for (const double e : ee) {
      sum += e;
      absoluteSum += std::abs(e);
    }
    const double mean = sum / count;
    double squares = 0;
    for (const double e : ee) squares += (e - mean) * (e - mean);
    // One trajectory would divide 0 by 0 here, so NaN is set explicitly.
    const double sd =
        r > 1 ? std::sqrt(squares / (count - 1)) : std::numeric_limits<double>::quiet_NaN();
    summary[i] = {mean, absoluteSum / count, sd};
  }

  // Resample b's mu* of factor i at [i * resamples + b].
  std::vector<double> resampled(k * bootstrap.resamples, 0.0);
  SplitMix64 rng(bootstrap.seed);
  for (std::size_t b = 0; b < bootstrap.resamples; ++b) {
    for (std::size_t drawn = 0; drawn < r; ++drawn) {
      const std::size_t t = rng.nextBelow(r);
      for (std::size_t i = 0; i < k; ++i) {
        // Dividing each term by the count makes the slot a mean after r draws; a trajectory drawn
        // twice counts twice.
        resampled[i * bootstrap.resamples + b] += std::abs(effects[i * r + t]) / count;
      }
    }
  }
  std::vector<double> estimates(bootstrap.resamples);
  for (std::size_t i = 0; i < k; ++i) {
    const auto first = resampled.begin() + static_cast<std::ptrdiff_t>(i * bootstrap.resamples);
    // percentileInterval sorts what it is given, so each factor's slice is copied into a scratch
    // vector that is overwritten in full.
    std::copy_n(first, bootstrap.resamples, estimates.begin());
    summary[i].meanAbsoluteInterval = percentileInterval(estimates);
  }
  return summary;
}

// A meanNoise of 0.5 and a delta of 2/3 give 1 * 0.798 / 0.667, about 1.2; no noise gives 0.
double morrisNoiseFloor(double meanNoise, double delta) {
  return std::sqrt(2 * meanNoise) * std::sqrt(2 / std::numbers::pi) / delta;
}

}  // namespace quillmere
