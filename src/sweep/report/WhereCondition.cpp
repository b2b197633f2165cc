// Conditions are read by the parameter's kind: names for the game, numbers for the rest.
// Messages name a parameter by its option name, as `--where` is written.
#include "sweep/report/WhereCondition.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace quillmere {

namespace {

// Empty items are kept: "a,,b" gives three items, "a," gives two and an empty list gives one.
// Whether an empty item is acceptable is left to valueOf.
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

std::string optionName(const Parameter& parameter) { return std::string(parameter.name); }

// A game's name is passed on as it is, without a check that such a game exists. Any other kind
// must be a finite number from its first character to its last.
ParameterValue valueOf(const Parameter& parameter, const std::string& text) {
  if (parameter.kind == ParameterKind::Game) return text;
  char* end = nullptr;
  const double number = std::strtod(text.c_str(), &end);
  // Empty text needs its own test, because strtod then stops at the terminator just as it does
  // after a complete number. "3x" fails on the character left over, "inf" and "1e999" on not being
  // finite.
  if (text.empty() || *end != '\0' || !std::isfinite(number)) {
    throw RequestError("--where: " + optionName(parameter) + "='" + text + "' is not a number");
  }
  return number;
}

const Parameter& parameterNamed(const std::string& name) {
  if (const Parameter* parameter = findParameter(name)) return *parameter;
  std::string known;
  // The list of known names is built only for the refusal.
  for (const Parameter& row : kParameters) known += (known.empty() ? "" : ", ") + optionName(row);
  throw RequestError("--where: unknown parameter '" + name + "' (one of " + known + ")");
}

}  // namespace

std::vector<WhereCondition> readWhere(const std::vector<std::string>& conditions) {
  std::vector<WhereCondition> read;
  for (const std::string& condition : conditions) {
    // Only the first equals sign divides the condition; later ones belong to the values.
    const std::size_t equals = condition.find('=');
    if (equals == std::string::npos || equals == 0) {
      throw RequestError("--where: '" + condition + "' is not KEY=VALUE[,VALUE...]");
    }
    const Parameter& parameter = parameterNamed(condition.substr(0, equals));
    // Compares the parameters found, not the keys typed, so one given by its option name and again
    // by its column counts as twice.
    if (std::ranges::any_of(read,
                            [&](const WhereCondition& c) { return c.parameter == &parameter; })) {
      throw RequestError("--where: " + optionName(parameter) + " is given twice");
    }
    // The reference stays valid because nothing is added to the vector again before the next
    // condition. texts and values run in parallel: values[i] was read from texts[i].
    WhereCondition& kept = read.emplace_back(WhereCondition{&parameter, {}, {}});
    kept.texts = split(condition.substr(equals + 1));
    for (const std::string& text : kept.texts) kept.values.push_back(valueOf(parameter, text));
  }
  return read;
}

// Text matches only text and a number only a number, so a stored "3" is not the number 3. A cell
// of any other kind matches nothing.
bool matches(const Cell& stored, const ParameterValue& wanted) {
  if (const auto* text = std::get_if<std::string>(&wanted)) {
    const auto* storedText = std::get_if<std::string>(&stored);
    return storedText && *storedText == *text;
  }
  const double number = std::holds_alternative<double>(wanted)
                            ? std::get<double>(wanted)
                            : static_cast<double>(std::get<std::int64_t>(wanted));
  if (const auto* integer = std::get_if<std::int64_t>(&stored)) {
    return static_cast<double>(*integer) == number;
  }
  if (const auto* real = std::get_if<double>(&stored)) return *real == number;
  return false;
}

// Builds the error and leaves the throwing to the caller.
RequestError absentValue(const Parameter& parameter, const std::string& text,
                         const std::string& present) {
  return RequestError("--where: no point has " + optionName(parameter) + "=" + text +
                      " (the sweep has " + present + ")");
}

}  // namespace quillmere
