// The points of a sweep file, each read through the same conversions and checks as a run of
// the command line: the product of the swept values, or the rows of a sampling design.
#pragma once

#include <cstdint>
#include <vector>

#include "sweep/plan/SamplingDesign.h"
#include "sweep/plan/SweepFileReader.h"
#include "sweep/plan/SweepPlan.h"
#include "sweep/plan/SweptValues.h"

namespace quillmere {

// The points of the product of the values; refuses more than kMostPoints.
std::int64_t pointCount(const SweepFileReader& in, const std::vector<SweptValues>& values);

// Every point of the product, the first key varying slowest.
std::vector<SweepPoint> expandPoints(const SweepFileReader& in,
                                     const std::vector<SweptValues>& values,
                                     std::int32_t generations, std::int64_t parametersLine);

// The fixed values, then the design's values of each row.
std::vector<SweepPoint> designPoints(const SweepFileReader& in, const SamplingDesign& design,
                                     const std::vector<SweptValues>& fixed,
                                     std::int32_t generations, std::uint64_t seed,
                                     std::int64_t parametersLine);

}  // namespace quillmere
