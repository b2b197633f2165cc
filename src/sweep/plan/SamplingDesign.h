// How a sweep chooses its points when a grid would be too large: a Latin hypercube, Saltelli's
// scheme on a Sobol' sequence for Sobol' indices, or Morris's trajectories for screening.
// Each sampled parameter is uniform on [min, max]; fixed parameters stay as the file sets them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "design/SaltelliLayout.h"
#include "run/ParameterTable.h"

namespace quillmere {

struct SampledParameter {
  const Parameter* parameter;
  std::string key;  // as the file spells it
  std::int64_t line;
  double min;
  double max;
  // Whole numbers from ceil(min) to floor(max), each as likely as the others.
  bool integer;
};

struct SamplingDesign {
  enum class Method { Grid, Lhs, Sobol, Morris };

  Method method = Method::Grid;
  std::int64_t samples = 0;  // N: points (lhs), base rows (sobol) or trajectories (morris)
  std::int32_t levels = 4;   // morris: the grid of p levels, step p / (2 (p - 1))
  // sobol and morris: the seed is a column of the design (key `seed-factor`). A sobol
  // design then has a seed block (see SaltelliLayout).
  bool seedFactor = true;
  std::vector<SampledParameter> parameters;  // in the file's order

  // Whether the seeds come from the design's seed column rather than the points' values.
  bool sharesSeeds() const;
  // Points of the design: N (lhs), N (k + 2) (sobol; N (k + 3) with the seed as a factor) or
  // N (k + 1) (morris) for k parameters.
  std::int64_t pointCount() const;
  SaltelliLayout saltelliLayout() const;
  // With sharesSeeds(): the row of the seed column that a point runs with. sobol: see
  // SaltelliLayout::seedRowOf; morris: the point's trajectory, so that a trajectory keeps one
  // seed along its steps.
  std::uint64_t seedRowOf(std::int32_t point) const;
  // One row per point, one value per sampled parameter, from unit coordinates mapped onto
  // [min, max] (integers: onto the whole numbers in it). The lhs and morris draws come from
  // the sweep's base seed alone, so the points do not depend on anything else.
  std::vector<std::vector<double>> values(std::uint64_t seed) const;
};

std::string methodName(SamplingDesign::Method method);
// The fewest samples whose estimates are all defined: sobol, kSmallestBaseRows for the
// bootstrap; morris, 2 trajectories for sigma; lhs and grid, 1.
std::size_t smallestSamples(SamplingDesign::Method method);
std::optional<SamplingDesign::Method> methodNamed(std::string_view name);

}  // namespace quillmere
