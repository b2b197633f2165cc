// Looking metrics up in their table.
#include "sweep/execute/MetricTable.h"

#include <algorithm>
#include <string>

#include "run/ShownValue.h"

namespace quillmere {

const RunMetric* findMetric(std::string_view name) {
  for (const RunMetric& metric : kRunMetrics) {
    // The match is one way: "payoff-mean" finds payoff_mean, but an underscore in the given name
    // never matches a dash. Ranges of different length are unequal, so a prefix finds nothing.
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

// Pointer subtraction, so the reference must be to an element of kRunMetrics itself; a copy of a
// row has no place in the table.
std::size_t metricIndex(const RunMetric& metric) {
  return static_cast<std::size_t>(&metric - kRunMetrics.data());
}

std::string metricWords(const RunMetric& metric) {
  const std::string_view words = metric.meaning.empty() ? metric.name : metric.meaning;
  if (metric.kind != MetricKind::Indicator) return std::string(words);
  constexpr std::string_view kHolds = "1 when ";
  if (words.starts_with(kHolds)) {
    return "share of runs in which " + std::string(words.substr(kHolds.size()));
  }
  // An indicator whose meaning lacks the "1 when " opening, or that falls back to its column name.
  return "share of runs with " + std::string(words);
}

}  // namespace quillmere
