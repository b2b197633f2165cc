// The conditions as WhereCondition reads them, each value checked against the sweep's points.
#include "sweep/report/PointFilter.h"

#include <algorithm>

#include "run/ParameterTable.h"
#include "sweep/report/CellText.h"
#include "sweep/report/ReportRequest.h"
#include "sweep/report/WhereCondition.h"

namespace quillmere {

namespace {

// The parameter's distinct values over the points, in their order, joined by ", ".
std::string valuesAmong(std::size_t parameter, const std::vector<ResultStore::Point>& points) {
  // A linear search keeps the values in the order the points first show them, which a sorted set
  // would lose. Points with 0.1, 0.5, 0.1 list two values.
  std::vector<Cell> seen;
  std::string list;
  for (const ResultStore::Point& point : points) {
    const Cell& value = point.parameters[parameter];
    if (std::ranges::find(seen, value) != seen.end()) continue;
    seen.push_back(value);
    list += (list.empty() ? "" : ", ") + cellText(value);
  }
  return list;
}

}  // namespace

PointFilter::PointFilter(const std::vector<std::string>& conditions,
                         const std::vector<ResultStore::Point>& points) {
  for (const WhereCondition& condition : readWhere(conditions)) {
    const std::size_t index = parameterIndex(*condition.parameter);
    // The reference into conditions_ stays valid because the inner loop appends only to
    // kept.values, never to conditions_ itself.
    Condition& kept = conditions_.emplace_back(Condition{index, {}});
    for (std::size_t v = 0; v < condition.values.size(); ++v) {
      kept.values.push_back(condition.values[v]);
      // Each value is checked on its own, so one absent value is refused even when others in the
      // same condition match. The message lists the values that do occur.
      if (std::ranges::none_of(points, [&](const ResultStore::Point& point) {
            return matches(point.parameters[index], kept.values.back());
          })) {
        throw absentValue(*condition.parameter, condition.texts[v], valuesAmong(index, points));
      }
    }
  }
}

// Values within a condition are alternatives, while separate conditions must all hold:
// "game=punishment,property" keeps points of either game. Without conditions every point is kept.
bool PointFilter::keeps(const std::vector<Cell>& parameters) const {
  return std::ranges::all_of(conditions_, [&](const Condition& condition) {
    return std::ranges::any_of(condition.values, [&](const ParameterValue& value) {
      return matches(parameters[condition.parameter], value);
    });
  });
}

}  // namespace quillmere
