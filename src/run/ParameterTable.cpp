// Looking rows up in the parameter table, and their values.
#include "run/ParameterTable.h"

#include <stdexcept>

#include "run/ParameterReader.h"

namespace quillmere {

// Gives the game as its name and whole numbers widened to 64 bits. The competition comes out as
// its interval, such as 1, not as the item's text.
ParameterValue Parameter::valueIn(const RunParameters& parameters) const {
  return std::visit(
      [&](auto member) -> ParameterValue {
        const auto& value = parameters.*member;
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, GameMode>) {
          return gameName(value);
        } else if constexpr (std::is_same_v<T, double>) {
          return value;
        } else {
          return std::int64_t{value};
        }
      },
      field);
}

const Parameter* findParameter(std::string_view nameOrColumn) {
  for (const Parameter& parameter : kParameters) {
    // Either spelling finds the row, so "group-size" and "group_size" give the same one.
    if (parameter.name == nameOrColumn || parameter.column == nameOrColumn) return &parameter;
  }
  return nullptr;
}

const Parameter& parameterNamed(std::string_view name) {
  if (const Parameter* parameter = findParameter(name)) return *parameter;
  throw std::logic_error("no parameter is named " + std::string(name));
}

std::size_t rowIndex(const Parameter& parameter) {
  // Pointer subtraction, so the argument must be an element of kParameters itself; a copy of a row
  // has no valid index. For "groups", the third row, this gives 2.
  return static_cast<std::size_t>(&parameter - kParameters.data());
}

std::string_view parameterWords(const Parameter& parameter) {
  return parameter.words.empty() ? parameter.column : parameter.words;
}

const Parameter& roundsParameter() {
  static const Parameter& rounds = parameterNamed("rounds");
  return rounds;
}

const RunParameters& defaultRunParameters() {
  // Goes through the same reads and checks as a user's texts. A default that these refuse makes
  // std::get throw std::bad_variant_access at the first call.
  static const RunParameters defaults =
      std::get<RunParameters>(readRunParameters(ParameterTexts::defaults()));
  return defaults;
}

std::string gameName(GameMode game) {
  return game == GameMode::Property ? "property" : "punishment";
}

std::optional<GameMode> gameNamed(std::string_view name) {
  // The match is exact and case-sensitive, and accepts just the two names gameName gives.
  if (name == "punishment") return GameMode::Punishment;
  if (name == "property") return GameMode::Property;
  return std::nullopt;
}

}  // namespace quillmere
