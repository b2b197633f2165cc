// The one table of a run's parameters. The command line's options, the sweep file's keys,
// the points table of a sweep database, the plan's digest, the reading and checking of a
// run's texts, the window's default texts and the Python module's keywords are all read
// from it. A new parameter is its row here, its member in the parameters and the rule that
// uses it.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "run/ParameterCheck.h"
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

// Read after every step a row names: a new row needs no place of its own.
inline constexpr int kReadLast = std::numeric_limits<int>::max();

struct Parameter {
  std::string_view name;    // the option without "--" and the sweep file's key
  std::string_view column;  // the column of a sweep's points table and the Python keyword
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
  // A run's texts are read in steps: each row's read at its `readStep`, each check at its
  // own step, in increasing order (rows of one step in the table's order). The first
  // refusal or text that does not convert is what the user is told, so the steps are part
  // of the rule.
  int readStep = kReadLast;
  std::optional<ParameterCheck> check = std::nullopt;

  ParameterValue valueIn(const RunParameters& parameters) const;
  bool isInteger() const { return kind != ParameterKind::Game && kind != ParameterKind::Decimal; }
};

namespace parameter_rows {
using P = RunParameters;
using K = ParameterKind;
}  // namespace parameter_rows

// The game, the group competition, then the boxes in the order of the main window. The
// order is that of the options' help, the points table's columns and the plan's digest.
inline constexpr auto kParameters = [] {
  using namespace parameter_rows;
  return std::to_array<Parameter>({
      {.name = "game",
       .column = "game",
       .kind = K::Game,
       .defaultText = "punishment",
       .help = "game mode: punishment or property",
       .words = "game",
       .field = &P::game,
       .keyedAtDefault = true,
       .readStep = 22},
      {.name = "competition",
       .column = "competition",
       .kind = K::Competition,
       .defaultText = "1",
       .help = "group competition",
       .words = "generations between group contests (0: none)",
       .field = &P::competitionInterval,
       .keyedAtDefault = true,
       .readStep = 8,
       .check = ParameterCheck{5, competitionRefusal}},
      {.name = "groups",
       .column = "groups",
       .kind = K::Integer,
       .defaultText = "25",
       .help = "number of groups, 1 to 25",
       .words = "number of groups",
       .field = &P::nGroups,
       .keyedAtDefault = true,
       .readStep = 1,
       .check = ParameterCheck{4, groupCountRefusal}},
      {.name = "group-size",
       .column = "group_size",
       .kind = K::Integer,
       .defaultText = "20",
       .help = "members per group, even, 2 to 50",
       .words = "members per group",
       .field = &P::groupSize,
       .keyedAtDefault = true,
       .readStep = 2,
       .check = ParameterCheck{3, groupSizeRefusal}},
      {.name = "migration",
       .column = "migration",
       .kind = K::Decimal,
       .defaultText = "0.1",
       .help = "migration rate",
       .words = "migration rate",
       .field = &P::migrationRate,
       .keyedAtDefault = true,
       .readStep = 15},
      {.name = "mutation",
       .column = "mutation",
       .kind = K::Decimal,
       .defaultText = "0.2",
       .help = "mutation rate",
       .words = "mutation rate",
       .field = &P::mutationRate,
       .keyedAtDefault = true,
       .readStep = 9},
      {.name = "value",
       .column = "value",
       .kind = K::TruncatedInteger,
       .defaultText = "2",
       .help = "V, value of the resource (truncated)",
       .words = "value of the resource V",
       .field = &P::V,
       .keyedAtDefault = true,
       .readStep = 11},
      {.name = "cost",
       .column = "cost",
       .kind = K::TruncatedInteger,
       .defaultText = "3",
       .help = "C, cost of a fight (truncated)",
       .words = "cost of a fight C",
       .field = &P::fightCost,
       .keyedAtDefault = true,
       .readStep = 12},
      {.name = "base-line",
       .column = "base_line",
       .kind = K::Decimal,
       .defaultText = "0",
       .help = "base line added to payoffs before updating",
       .words = "base line added to payoffs",
       .field = &P::baseLine,
       .keyedAtDefault = true,
       .readStep = 19},
      {.name = "cows",
       .column = "cows",
       .kind = K::Decimal,
       .defaultText = "3",
       .help = "spoils per member of a group contest",
       .words = "spoils per member of a group contest",
       .field = &P::cows,
       .keyedAtDefault = true,
       .readStep = 21},
      {.name = "dead-weight-loss",
       .column = "dead_weight_loss",
       .kind = K::Decimal,
       .defaultText = "0",
       .help = "share of the spoils the winner loses",
       .words = "share of the spoils the winner loses",
       .field = &P::deadWeightLoss,
       .keyedAtDefault = true,
       .readStep = 20},
      {.name = "ambiguity",
       .column = "ambiguity",
       .kind = K::Decimal,
       .defaultText = "0.00",
       .help = "probability that ownership is ambiguous",
       .words = "probability that ownership is ambiguous",
       .field = &P::ambiguity,
       .keyedAtDefault = true,
       .readStep = 14},
      {.name = "win-constant",
       .column = "win_constant",
       .kind = K::Decimal,
       .defaultText = "0.2",
       .help = "constant for the winning probability",
       .words = "constant for the winning probability",
       .field = &P::winConstant,
       .keyedAtDefault = true,
       .readStep = 10},
      {.name = "games",
       .column = "games",
       .kind = K::Integer,
       .defaultText = "5",
       .help = "games per generation",
       .words = "games per generation",
       .field = &P::gamesPerGeneration,
       .keyedAtDefault = true,
       .readStep = 17},
      {.name = "second-order-cost",
       .column = "second_order_cost",
       .kind = K::Decimal,
       .defaultText = "0",
       .help = "cost of 2nd-order punishment",
       .words = "cost of second-order punishment",
       .field = &P::secondOrderCost,
       .keyedAtDefault = true,
       .readStep = 16,
       .check = ParameterCheck{7, secondOrderCostRefusal}},
      {.name = "conformism",
       .column = "conformism",
       .kind = K::Decimal,
       .defaultText = "1",
       .help = "level of conformism (beta), a positive integer",
       .words = "level of conformism (beta)",
       .field = &P::conformism,
       .keyedAtDefault = true,
       .readStep = 18,
       .check = ParameterCheck{6, conformismRefusal}},
      {.name = "rounds",
       .column = "rounds",
       .kind = K::Integer,
       .defaultText = "10000",
       .help = "number of generations",
       .words = "number of generations",
       .field = &P::roundCount,
       .keyedAtDefault = true,
       .readStep = 13},
  });
}();

inline constexpr std::array<std::string_view, 5> kCompetitionItems{
    "No Group Competition", "Every One Generation", "Every Two Generation",
    "Every Three Generation", "Every Four Generation"};
inline constexpr std::int32_t kDefaultCompetitionIndex = 1;

// By name or column; nothing for a name no parameter has.
const Parameter* findParameter(std::string_view nameOrColumn);
// The row of a name the code itself gives; a name no row has is a fault of the program.
const Parameter& parameterNamed(std::string_view name);
// The row's place in the table, for arrays kept by row.
std::size_t rowIndex(const Parameter& parameter);
// What a figure calls the parameter: its words, or its column where it has none.
std::string_view parameterWords(const Parameter& parameter);
// The number of generations is set apart in sweeps and Python.
const Parameter& roundsParameter();
// Every parameter at its default text, as read for a run.
const RunParameters& defaultRunParameters();

std::string gameName(GameMode game);
std::optional<GameMode> gameNamed(std::string_view name);

}  // namespace quillmere
