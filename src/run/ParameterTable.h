// The one table of a run's parameters. The command line's options, the sweep file's keys,
// the points table of a sweep database, the plan's digest, the window's default texts and
// the Python module's keywords are all read from it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "run/Control.h"
#include "run/RunParameters.h"

namespace quillmere {

enum class ParameterKind {
  Game,              // "punishment" or "property"
  Competition,       // the index of a "Group War" item
  Integer,           // a whole decimal number that fits 32 bits
  TruncatedInteger,  // a decimal number, truncated toward zero
  Decimal,           // a finite decimal number
};

// A value as a database or a program outside holds it.
using ParameterValue = std::variant<std::int64_t, double, std::string>;

struct Parameter {
  std::string_view name;    // the option without "--" and the sweep file's key
  std::string_view column;  // the column of a sweep's points table and the Python keyword
  std::optional<Control> box;
  ParameterKind kind;
  std::string_view defaultText;
  std::string_view help;
  std::string_view words;  // what a figure's axis or legend calls it, e.g. "migration rate"
  std::variant<GameMode RunParameters::*, std::int32_t RunParameters::*, double RunParameters::*>
      field;
  // Whether every sweep point's key and the plan's digest hold this parameter's value even at
  // its default. The parameters of the first sweeps do; a row added since leaves this false,
  // so that it enters a point's key only where the point sets it, and every sweep written
  // before it keeps its seeds and its results.
  bool keyedAtDefault = false;

  ParameterValue valueIn(const RunParameters& parameters) const;
  bool isInteger() const { return kind != ParameterKind::Game && kind != ParameterKind::Decimal; }
};

// The game, the group competition, then the boxes in the order of the main window.
extern const std::array<Parameter, 17> kParameters;

inline constexpr std::array<std::string_view, 5> kCompetitionItems{
    "No Group Competition", "Every One Generation", "Every Two Generation",
    "Every Three Generation", "Every Four Generation"};
inline constexpr std::int32_t kDefaultCompetitionIndex = 1;

// By name or column; nothing for a name no parameter has.
const Parameter* findParameter(std::string_view nameOrColumn);
const Parameter& parameterOf(Control box);
// What a figure calls the parameter: its words, or its column where it has none.
std::string_view parameterWords(const Parameter& parameter);
// The number of generations is set apart in sweeps and Python; it is the last box.
const Parameter& roundsParameter();
// Every parameter at its default text, as read for a run.
const RunParameters& defaultRunParameters();

std::string gameName(GameMode game);
std::optional<GameMode> gameNamed(std::string_view name);

}  // namespace quillmere
