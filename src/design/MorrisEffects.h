// Morris's elementary effects summarised per factor: mu, mu* and sigma over the trajectories.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "design/Bootstrap.h"
#include "design/MorrisDesign.h"

namespace quillmere {

// sigma needs two trajectories.
inline constexpr std::size_t kSmallestTrajectories = 2;

struct MorrisEffect {
  double mean;               // mu
  double meanAbsolute;       // mu*, the mean of |EE|
  double standardDeviation;  // sigma, with r - 1 in the denominator; NaN for one trajectory
  // mu*'s 95 % bootstrap percentile interval over resampled trajectories; none when a
  // resample gives no estimate.
  std::optional<BootstrapInterval> meanAbsoluteInterval = {};
};

// On each trajectory, factor i's elementary effect is EE_i = (f(x + delta e_i) - f(x)) / delta
// at the step that moves it; a step down by delta gives (f(x) - f(x - delta e_i)) / delta,
// so the sign always follows the factor's increase. Effects are per unit of the factor's
// scaled range [0, 1]. `outputs` follow the design's rows. One entry per factor, in factor
// order. Each bootstrap resample draws r trajectories with replacement (SplitMix64(seed),
// nextBelow(r) per trajectory) and takes mu* over them. Throws std::invalid_argument when the
// outputs do not fill the design or resamples is 0.
std::vector<MorrisEffect> estimateMorrisEffects(const MorrisDesign& design,
                                                std::span<const double> outputs,
                                                const BootstrapSettings& bootstrap = {});

// The mu* of a factor that changes only the random draws, not the mean response: each of its
// effects is then the difference of two independent noises of variance `meanNoise` (a
// replicate mean's: s^2 / R) over delta, and E|N(0, 2 meanNoise)| = sqrt(2 meanNoise)
// sqrt(2 / pi). A factor that leaves the draws alone gets 0 when a trajectory keeps one seed.
double morrisNoiseFloor(double meanNoise, double delta);

}  // namespace quillmere
