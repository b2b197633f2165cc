// Whether a run's record window starts before its warm-up has ended: the window's means then
// mix the transient with the steady state.
#pragma once

#include <cstdint>
#include <string>

#include "sweep/execute/MetricTable.h"

namespace quillmere {

// True when the run's warmup_end lies after `windowFrom`, or the run found no steady state.
bool warmUpOutlastsWindowStart(const MetricValue& warmUpEnd, std::int32_t windowFrom);
bool warmUpOutlastsWindowStart(const MetricValues& metrics, std::int32_t windowFrom);

// The one warning line for `late` of `runs` runs, without the "warning: " prefix.
std::string warmUpWarning(std::int64_t late, std::int64_t runs, std::int32_t windowFrom);

}  // namespace quillmere
