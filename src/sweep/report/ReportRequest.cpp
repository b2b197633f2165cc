// Names as the database spells them, or with '-' for '_'.
#include "sweep/report/ReportRequest.h"

#include <algorithm>

#include "run/ShownValue.h"
#include "sweep/report/RequestError.h"

namespace quillmere {

std::vector<const RunMetric*> chosenMetrics(const std::vector<std::string>& names) {
  std::vector<const RunMetric*> metrics;
  if (names.empty()) {
    for (const RunMetric& metric : kRunMetrics) metrics.push_back(&metric);
    return metrics;
  }
  for (const std::string& list : names) {
    // The bound includes list.size() so that a trailing comma is seen as an empty name: "a," has
    // size 2, and start reaches 2 after the first name. Without a further comma, end is the size
    // and the next start passes it, ending the loop.
    for (std::size_t start = 0; start <= list.size();) {
      const std::size_t end = std::min(list.find(',', start), list.size());
      const std::string name = list.substr(start, end - start);
      if (name.empty()) {
        throw RequestError("--metric: " + quotedValue(list) + " has an empty name in its list");
      }
      const RunMetric* metric = findMetric(name);
      if (!metric) throw RequestError("--metric: " + unknownMetric(name));
      // A metric named twice is listed twice.
      metrics.push_back(metric);
      start = end + 1;
    }
  }
  return metrics;
}

std::vector<const Parameter*> sweptParameters(ResultStore& store, const std::string& database) {
  std::vector<const Parameter*> swept;
  for (const std::string& name : store.swept()) {
    swept.push_back(findParameter(name));
    if (!swept.back()) {
      throw RequestError(database + " sweeps '" + name + "', which is no parameter");
    }
  }
  return swept;
}

std::size_t parameterIndex(const Parameter& parameter) {
  // Pointer subtraction needs a reference to the element inside kParameters, such as
  // findParameter's result; a copy of a Parameter would give a meaningless index.
  return static_cast<std::size_t>(&parameter - kParameters.data());
}

}  // namespace quillmere
