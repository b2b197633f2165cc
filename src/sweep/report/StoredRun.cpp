// The options are the definition's cells as text, so that what a box shows, what the printed
// line says and what the run reads are one text.
#include "sweep/report/StoredRun.h"

#include <variant>

#include "run/ParameterOptions.h"
#include "run/ParameterTable.h"
#include "run/ShownValue.h"
#include "sweep/report/CellText.h"
#include "sweep/store/ResultStore.h"

namespace quillmere {

namespace {

// Numbers compare by value, whichever of integer and real holds them.
bool sameValue(const Cell& cell, const ParameterValue& value) {
  // A cell that holds neither kind of number gives nothing, and so equals no number.
  const auto number = [](const auto& v) -> std::optional<double> {
    if (const auto* integer = std::get_if<std::int64_t>(&v)) return static_cast<double>(*integer);
    if (const auto* real = std::get_if<double>(&v)) return *real;
    return std::nullopt;
  };
  if (const auto* text = std::get_if<std::string>(&cell)) {
    return std::holds_alternative<std::string>(value) && *text == std::get<std::string>(value);
  }
  // Two integers are compared as such, since a double cannot tell all integers beyond 2^53 apart.
  if (std::holds_alternative<std::int64_t>(cell) && std::holds_alternative<std::int64_t>(value)) {
    return std::get<std::int64_t>(cell) == std::get<std::int64_t>(value);
  }
  return number(cell) && number(value) && *number(cell) == *number(value);
}

}  // namespace

// Columns that belong to no parameter are left out, and a parameter's column name is replaced by
// its option name. The seed is picked up wherever it stands and added after the loop; its text is
// empty if the definition has no such column.
std::vector<RunOption> runOptions(const std::vector<std::pair<std::string, Cell>>& definition) {
  std::vector<RunOption> options;
  std::string seed;
  for (const auto& [column, value] : definition) {
    if (column == "seed") seed = cellText(value);
    if (const Parameter* parameter = findParameter(column)) {
      options.push_back({std::string(parameter->name), cellText(value)});
    }
  }
  options.push_back({"seed", seed});
  return options;
}

// Goes from the stored cells to text, from text to parameters, and then compares the parameters
// with the cells again. Each step needs the one before it, and a refusal at any of them throws
// before a StoredRun is returned.
StoredRun readStoredRun(const std::string& database, std::int64_t run) {
  const auto refuse = [&](const std::string& problem) {
    return StoreError(StoreError::Kind::Refused,
                      "run " + std::to_string(run) + " of " + database + ": " + problem);
  };
  const auto definition = ResultStore::openForReading(database).runDefinition(run);
  if (definition.empty()) {
    throw StoreError(StoreError::Kind::Refused,
                     "run " + std::to_string(run) + " is not in " + database);
  }
  ParameterOptions options;
  for (const RunOption& option : runOptions(definition)) options.set(option.name, option.text);
  StoredRun stored;
  // Fills both the texts and the seed; the parameters are then read from these texts, not from the
  // cells.
  if (auto problem = options.read(stored.texts, stored.seed)) throw refuse(*problem);
  const auto read = readRunParameters(stored.texts);
  if (const auto* refusal = std::get_if<ParameterRefusal>(&read)) {
    throw refuse(refusalText(*refusal));
  }
  stored.parameters = std::get<RunParameters>(read);
  // The comparison is exact, without a tolerance: if a stored 0.12345678 came back from its text
  // as 0.123457, the run would be refused rather than repeated with a slightly different value.
  for (const auto& [column, value] : definition) {
    const Parameter* parameter = findParameter(column);
    if (parameter && !sameValue(value, parameter->valueIn(stored.parameters))) {
      throw refuse("--" + std::string(parameter->name) + ": " + quotedValue(cellText(value)) +
                   " cannot be shown exactly in its box");
    }
  }
  return stored;
}

}  // namespace quillmere
