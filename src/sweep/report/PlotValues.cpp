/*
 * Turns a swept parameter's cells into the text and numbers that plots label and order by.
 * valueText is the common key: panelTitle, textsOf and indexOf build on it, so a label and its
 * lookup agree. evenlySpaced works on valueNumber instead.
 */
#include "sweep/report/PlotValues.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <variant>

namespace quillmere {

std::string valueText(const Cell& cell) {
  if (const auto* real = std::get_if<double>(&cell)) {
    char buffer[32];
    // Fifteen digits show 0.1 as "0.1"; seventeen would give "0.10000000000000001".
    std::snprintf(buffer, sizeof buffer, "%.15g", *real);
    return buffer;
  }
  if (const auto* integer = std::get_if<std::int64_t>(&cell)) return std::to_string(*integer);
  if (const auto* text = std::get_if<std::string>(&cell)) return *text;
  return "";
}

double valueNumber(const Cell& cell) {
  if (const auto* real = std::get_if<double>(&cell)) return *real;
  if (const auto* integer = std::get_if<std::int64_t>(&cell)) return static_cast<double>(*integer);
  return 0;
}

std::string panelTitle(const Parameter& parameter, const Cell& value) {
  return std::string(parameter.column) + '=' + valueText(value);
}

std::vector<std::string> textsOf(const std::vector<Cell>& values) {
  std::vector<std::string> texts;
  for (const Cell& value : values) texts.push_back(valueText(value));
  return texts;
}

std::map<std::string, std::size_t> indexOf(const std::vector<Cell>& values) {
  std::map<std::string, std::size_t> index;
  // Cells with the same text share one entry, which keeps the last index.
  for (std::size_t i = 0; i < values.size(); ++i) index[valueText(values[i])] = i;
  return index;
}

bool evenlySpaced(const std::vector<Cell>& values) {
  // Fewer than three values have no second step to compare, and texts have no distance.
  if (values.size() < 3 || std::holds_alternative<std::string>(values.front())) return true;
  const double step = valueNumber(values[1]) - valueNumber(values[0]);
  for (std::size_t i = 2; i < values.size(); ++i) {
    const double next = valueNumber(values[i]) - valueNumber(values[i - 1]);
    // The tolerance absorbs rounding: 0.3 - 0.2 and 0.2 - 0.1 differ in their last bits.
    if (std::abs(next - step) > 1e-9 * std::max(std::abs(step), 1.0)) return false;
  }
  return true;
}

}  // namespace quillmere
