// The [parameters] table read into each parameter's values, as texts a person would type
// into its box: one fixed value, a list or a range to sweep, or a { min, max } a design samples.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "run/ParameterTable.h"
#include "sweep/plan/SamplingDesign.h"
#include "sweep/plan/SweepFileReader.h"

namespace quillmere {

// One parameter's values, as texts a person would type into the box.
struct SweptValues {
  const Parameter* parameter;
  std::string key;
  std::int64_t line = 0;
  std::vector<std::string> texts;
};

// The parameters in the order the file gives them; those sampled by the design go to it.
std::vector<SweptValues> readParameters(const SweepFileReader& in, const toml::table& parameters,
                                        SamplingDesign& design);

}  // namespace quillmere
