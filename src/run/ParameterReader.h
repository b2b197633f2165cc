// Reads a run's parameters from their texts, with the checks that refuse a run.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "run/ParameterTable.h"
#include "run/RunParameters.h"
#include "run/TextConversion.h"

namespace quillmere {

// What a front end holds: a text per row of the parameter table (the competition's is the
// text its box shows), the chosen competition item (-1 for none) and the game.
struct ParameterTexts {
  std::array<std::string, kParameters.size()> texts;
  std::int32_t competitionIndex;
  GameMode game = GameMode::Punishment;

  // Every row's default text, with the default competition item chosen.
  static ParameterTexts defaults();
  std::string& operator[](const Parameter& row) { return texts[rowIndex(row)]; }
  const std::string& operator[](const Parameter& row) const { return texts[rowIndex(row)]; }
  std::string& operator[](std::string_view name) { return (*this)[parameterNamed(name)]; }
  const std::string& operator[](std::string_view name) const {
    return (*this)[parameterNamed(name)];
  }
};

// A check refused the run, or a text is not a number (`conversion` then holds the
// conversion's error). `parameter` is the one to name, and its box the one to focus.
struct ParameterRefusal {
  const Parameter* parameter;
  std::string message;
  std::optional<ConversionError> conversion;
};

// "--option: problem", as the command line and the Python module report a refusal.
std::string refusalText(const ParameterRefusal& refusal);

// A pure function of the texts: the rows' reads and checks in the order of their steps.
std::variant<RunParameters, ParameterRefusal> readRunParameters(const ParameterTexts& texts);

}  // namespace quillmere
