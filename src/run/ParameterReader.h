// Reads a run's parameters from the texts of the boxes, with the checks that refuse a run.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <variant>

#include "run/Control.h"
#include "run/RunParameters.h"
#include "run/TextConversion.h"

namespace quillmere {

// What a front end holds: a text per box, the chosen competition item (-1 for none) and
// the game.
struct ParameterTexts {
  std::array<std::string, kControlCount> boxes;
  std::int32_t competitionIndex;
  GameMode game = GameMode::Punishment;

  // The window's texts with the default competition item chosen.
  static ParameterTexts defaults();
  std::string& operator[](Control box) { return boxes[static_cast<std::size_t>(box)]; }
  const std::string& operator[](Control box) const { return boxes[static_cast<std::size_t>(box)]; }
};

// A check refused the run, or a box's text is not a number (`conversion` then holds the
// conversion's error). `box` is the box to name and focus.
struct ParameterRefusal {
  Control box;
  std::string message;
  std::optional<ConversionError> conversion;
};

// "--option: problem", as the command line and the Python module report a refusal.
std::string refusalText(const ParameterRefusal& refusal);

// A pure function of the texts: the checks and reads in their fixed order.
std::variant<RunParameters, ParameterRefusal> readRunParameters(const ParameterTexts& texts);

}  // namespace quillmere
