// Looking metrics up in their table.
#include "sweep/execute/MetricTable.h"

#include <algorithm>

#include "run/ShownValue.h"

namespace quillmere {

const RunMetric* findMetric(std::string_view name) {
  for (const RunMetric& metric : kRunMetrics) {
    if (std::ranges::equal(metric.name, name, [](char column, char given) {
          return column == given || (column == '_' && given == '-');
        })) {
      return &metric;
    }
  }
  return nullptr;
}

std::string unknownMetric(std::string_view name) {
  std::string known;
  for (const RunMetric& metric : kRunMetrics) {
    known += (known.empty() ? "" : ", ") + std::string(metric.name);
  }
  return "unknown metric " + quotedValue(name) + " (one of " + known + ")";
}

std::size_t metricIndex(const RunMetric& metric) {
  return static_cast<std::size_t>(&metric - kRunMetrics.data());
}

std::string_view metricWords(const RunMetric& metric) {
  return metric.meaning.empty() ? metric.name : metric.meaning;
}

}  // namespace quillmere
