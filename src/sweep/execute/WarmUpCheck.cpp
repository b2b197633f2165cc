// The warm-up's end is read from the run's own metric, so the check and the table agree.
#include "sweep/execute/WarmUpCheck.h"

namespace quillmere {

bool warmUpOutlastsWindowStart(const MetricValue& warmUpEnd, std::int32_t windowFrom) {
  return !warmUpEnd || *warmUpEnd > windowFrom;
}

bool warmUpOutlastsWindowStart(const MetricValues& metrics, std::int32_t windowFrom) {
  static const RunMetric& warmUpEnd = *findMetric("warmup_end");
  return warmUpOutlastsWindowStart(metrics[metricIndex(warmUpEnd)], windowFrom);
}

std::string warmUpWarning(std::int64_t late, std::int64_t runs, std::int32_t windowFrom) {
  return "in " + std::to_string(late) + " of " + std::to_string(runs) +
         " runs the warm-up (warmup_end, MSER-5) ends after the record window starts at "
         "generation " +
         std::to_string(windowFrom) +
         " or finds no steady state; the summary's warmup_late counts them per point";
}

}  // namespace quillmere
