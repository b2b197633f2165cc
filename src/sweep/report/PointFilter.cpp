// A condition's values are read as the parameter's kind: names for the game, numbers for the
// rest, compared with the stored integers and reals as numbers.
#include "sweep/report/PointFilter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "run/ParameterTable.h"
#include "sweep/report/CellText.h"
#include "sweep/report/ReportRequest.h"
#include "sweep/report/RequestError.h"

namespace quillmere {

namespace {

bool sameValue(const Cell& stored, const Cell& wanted) {
  const auto number = [](const Cell& cell) -> std::optional<double> {
    if (const auto* integer = std::get_if<std::int64_t>(&cell)) {
      return static_cast<double>(*integer);
    }
    if (const auto* real = std::get_if<double>(&cell)) return *real;
    return std::nullopt;
  };
  const auto storedNumber = number(stored);
  const auto wantedNumber = number(wanted);
  if (storedNumber || wantedNumber) return storedNumber == wantedNumber;
  return stored == wanted;
}

std::vector<std::string> split(const std::string& list) {
  std::vector<std::string> items;
  std::size_t start = 0;
  for (std::size_t comma; (comma = list.find(',', start)) != std::string::npos;) {
    items.push_back(list.substr(start, comma - start));
    start = comma + 1;
  }
  items.push_back(list.substr(start));
  return items;
}

Cell valueOf(const Parameter& parameter, const std::string& text) {
  if (parameter.kind == ParameterKind::Game) return text;
  char* end = nullptr;
  const double number = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || !std::isfinite(number)) {
    throw RequestError("--where: " + std::string(parameter.column) + "='" + text +
                       "' is not a number");
  }
  return number;
}

// The parameter's distinct values over the points, in their order, joined by ", ".
std::string valuesAmong(std::size_t parameter, const std::vector<ResultStore::Point>& points) {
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

const Parameter& parameterNamed(const std::string& name) {
  if (const Parameter* parameter = findParameter(name)) return *parameter;
  std::string known;
  for (const Parameter& row : kParameters) {
    known += (known.empty() ? "" : ", ") + std::string(row.column);
  }
  throw RequestError("--where: unknown parameter '" + name + "' (one of " + known + ")");
}

}  // namespace

PointFilter::PointFilter(const std::vector<std::string>& conditions,
                         const std::vector<ResultStore::Point>& points) {
  for (const std::string& condition : conditions) {
    const std::size_t equals = condition.find('=');
    if (equals == std::string::npos || equals == 0) {
      throw RequestError("--where: '" + condition + "' is not KEY=VALUE[,VALUE...]");
    }
    const Parameter& parameter = parameterNamed(condition.substr(0, equals));
    const std::size_t index = parameterIndex(parameter);
    if (std::ranges::any_of(conditions_,
                            [&](const Condition& c) { return c.parameter == index; })) {
      throw RequestError("--where: " + std::string(parameter.column) + " is given twice");
    }
    Condition& kept = conditions_.emplace_back(Condition{index, {}});
    for (const std::string& text : split(condition.substr(equals + 1))) {
      kept.values.push_back(valueOf(parameter, text));
      if (std::ranges::none_of(points, [&](const ResultStore::Point& point) {
            return sameValue(point.parameters[index], kept.values.back());
          })) {
        throw RequestError("--where: no point has " + std::string(parameter.column) + "=" + text +
                           " (the sweep has " + valuesAmong(index, points) + ")");
      }
    }
  }
}

bool PointFilter::keeps(const std::vector<Cell>& parameters) const {
  return std::ranges::all_of(conditions_, [&](const Condition& condition) {
    return std::ranges::any_of(condition.values, [&](const Cell& value) {
      return sameValue(parameters[condition.parameter], value);
    });
  });
}

}  // namespace quillmere
