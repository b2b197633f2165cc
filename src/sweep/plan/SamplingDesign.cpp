// From unit designs to parameter values.
#include "sweep/plan/SamplingDesign.h"

#include <cmath>

#include "design/LatinHypercube.h"
#include "design/MorrisDesign.h"
#include "design/MorrisEffects.h"
#include "design/RangeMapping.h"
#include "design/SaltelliDesign.h"
#include "design/SobolIndices.h"

namespace quillmere {

namespace {

// Coordinates before any mapping to parameter ranges. Only lhs and morris use the seed; the sobol
// points depend on the layout alone, so another base seed leaves them where they are.
DesignPoints unitPoints(const SamplingDesign& design, std::uint64_t seed) {
  const auto n = static_cast<std::size_t>(design.samples);
  const std::size_t k = design.parameters.size();
  switch (design.method) {
    case SamplingDesign::Method::Lhs:
      return latinHypercube(n, k, seed);
    case SamplingDesign::Method::Sobol:
      return SaltelliDesign(k, n, design.sharesSeeds()).points();
    case SamplingDesign::Method::Morris:
      return MorrisDesign(k, n, seed, static_cast<std::size_t>(design.levels)).points();
    case SamplingDesign::Method::Grid:
      break;
  }
  // A grid has no unit design, so values() gets no rows from here; parseSweepFile expands its
  // points from the listed values instead.
  return DesignPoints(0, k);
}

// For whole numbers the bounds shrink inwards first, so that no value falls outside the given
// range: 1.5 to 4.2 draws from 2, 3 and 4.
double valueOf(const SampledParameter& sampled, double u) {
  if (!sampled.integer) return mapToRange(u, sampled.min, sampled.max);
  const auto low = static_cast<std::int64_t>(std::ceil(sampled.min));
  const auto high = static_cast<std::int64_t>(std::floor(sampled.max));
  return static_cast<double>(mapToIntegers(u, low, high));
}

}  // namespace

// The method is tested too because seedFactor is true by default, even for grid and lhs designs,
// which have no seed column.
bool SamplingDesign::sharesSeeds() const {
  return seedFactor && (method == Method::Sobol || method == Method::Morris);
}

SaltelliLayout SamplingDesign::saltelliLayout() const {
  return {parameters.size(), static_cast<std::size_t>(samples), sharesSeeds()};
}

// Callers check sharesSeeds() first: this function does not, and it treats every method other than
// sobol as morris.
std::uint64_t SamplingDesign::seedRowOf(std::int32_t point) const {
  const auto row = static_cast<std::size_t>(point);
  if (method == Method::Sobol) return saltelliLayout().seedRowOf(row);
  return MorrisDesign::trajectoryOf(row, parameters.size());
}

// For example, morris with 10 samples and 4 parameters has 10 * 5 = 50 points. A grid reports 0,
// since its size follows from the value lists and not from the design.
std::int64_t SamplingDesign::pointCount() const {
  const auto k = static_cast<std::int64_t>(parameters.size());
  switch (method) {
    case Method::Lhs:
      return samples;
    case Method::Sobol:
      return static_cast<std::int64_t>(saltelliLayout().runs());
    case Method::Morris:
      return samples * (k + 1);
    case Method::Grid:
      break;
  }
  return 0;
}

// Column c of the unit design belongs to parameters[c], so reordering the parameters changes which
// coordinates each one receives.
std::vector<std::vector<double>> SamplingDesign::values(std::uint64_t seed) const {
  const DesignPoints unit = unitPoints(*this, seed);
  std::vector<std::vector<double>> rows(unit.rows());
  for (std::size_t r = 0; r < unit.rows(); ++r) {
    rows[r].reserve(parameters.size());
    for (std::size_t c = 0; c < parameters.size(); ++c) {
      rows[r].push_back(valueOf(parameters[c], unit.at(r, c)));
    }
  }
  return rows;
}

// These are the spellings a sweep file uses, because methodNamed compares against them.
std::string methodName(SamplingDesign::Method method) {
  switch (method) {
    case SamplingDesign::Method::Lhs:
      return "lhs";
    case SamplingDesign::Method::Sobol:
      return "sobol";
    case SamplingDesign::Method::Morris:
      return "morris";
    case SamplingDesign::Method::Grid:
      break;
  }
  return "grid";
}

std::size_t smallestSamples(SamplingDesign::Method method) {
  switch (method) {
    case SamplingDesign::Method::Sobol:
      return kSmallestBaseRows;
    case SamplingDesign::Method::Morris:
      return kSmallestTrajectories;
    case SamplingDesign::Method::Lhs:
    case SamplingDesign::Method::Grid:
      break;
  }
  return 1;
}

// Tries each method's own name, so the two directions cannot disagree; a new method must join this
// list as well as methodName. The match is exact, including case, and an unknown name gives
// nullopt.
std::optional<SamplingDesign::Method> methodNamed(std::string_view name) {
  for (const auto method : {SamplingDesign::Method::Grid, SamplingDesign::Method::Lhs,
                            SamplingDesign::Method::Sobol, SamplingDesign::Method::Morris}) {
    if (methodName(method) == name) return method;
  }
  return std::nullopt;
}

}  // namespace quillmere
