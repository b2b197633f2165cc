// Morris's elementary effects summarised per factor: mu, mu* and sigma over the trajectories.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "design/MorrisDesign.h"

namespace quillmere {

// sigma needs two trajectories.
inline constexpr std::size_t kSmallestTrajectories = 2;

struct MorrisEffect {
  double mean;               // mu
  double meanAbsolute;       // mu*, the mean of |EE|
  double standardDeviation;  // sigma, with r - 1 in the denominator; NaN for one trajectory
};

// On each trajectory, factor i's elementary effect is EE_i = (f(x + delta e_i) - f(x)) / delta
// at the step that moves it; a step down by delta gives (f(x) - f(x - delta e_i)) / delta,
// so the sign always follows the factor's increase. Effects are per unit of the factor's
// scaled range [0, 1]. `outputs` follow the design's rows. One entry per factor, in factor
// order. Throws std::invalid_argument when the outputs do not fill the design.
std::vector<MorrisEffect> estimateMorrisEffects(const MorrisDesign& design,
                                                std::span<const double> outputs);

}  // namespace quillmere
