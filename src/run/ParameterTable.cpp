// The rows of the parameter table.
#include "run/ParameterTable.h"

#include <stdexcept>

#include "run/ParameterReader.h"

namespace quillmere {

using P = RunParameters;
using K = ParameterKind;

// Ties each run parameter's names, default text and help to the RunParameters member that holds
// it, and answers lookups on those rows. Row position carries meaning: the options code takes the
// first row as the game and roundsParameter takes the last as the number of generations, so a new
// row belongs between them. The lookups give pointers or references into this array, not copies,
// because a row's index is derived from its address elsewhere. The default texts pass through the
// box reader to become defaultRunParameters.
const std::array<Parameter, 17> kParameters{{
    {"game", "game", std::nullopt, K::Game, "punishment", "game mode: punishment or property",
     "game", &P::game, true},
    {"competition", "competition", Control::cmbFreqOfGroup, K::Competition, "1",
     "group competition", "generations between group contests (0: none)", &P::competitionInterval,
     true},
    {"groups", "groups", Control::txtNumOfGroup, K::Integer, "25", "number of groups, 1 to 25",
     "number of groups", &P::nGroups, true},
    {"group-size", "group_size", Control::txtGroupSize, K::Integer, "20",
     "members per group, even, 2 to 50", "members per group", &P::groupSize, true},
    {"migration", "migration", Control::txtMigration, K::Decimal, "0.1", "migration rate",
     "migration rate", &P::migrationRate, true},
    {"mutation", "mutation", Control::txtMU, K::Decimal, "0.2", "mutation rate", "mutation rate",
     &P::mutationRate, true},
    {"value", "value", Control::txtValue, K::TruncatedInteger, "2",
     "V, value of the resource (truncated)", "value of the resource V", &P::V, true},
    {"cost", "cost", Control::txtCost, K::TruncatedInteger, "3", "C, cost of a fight (truncated)",
     "cost of a fight C", &P::fightCost, true},
    {"base-line", "base_line", Control::txtBase, K::Decimal, "0",
     "base line added to payoffs before updating", "base line added to payoffs", &P::baseLine,
     true},
    {"cows", "cows", Control::txtCow, K::Decimal, "3", "spoils per member of a group contest",
     "spoils per member of a group contest", &P::cows, true},
    {"dead-weight-loss", "dead_weight_loss", Control::txtLoss, K::Decimal, "0",
     "share of the spoils the winner loses", "share of the spoils the winner loses",
     &P::deadWeightLoss, true},
    {"ambiguity", "ambiguity", Control::txtAmbiguity, K::Decimal, "0.00",
     "probability that ownership is ambiguous", "probability that ownership is ambiguous",
     &P::ambiguity, true},
    {"win-constant", "win_constant", Control::txtAdv, K::Decimal, "0.2",
     "constant for the winning probability", "constant for the winning probability",
     &P::winConstant, true},
    {"games", "games", Control::txtNumOfGames, K::Integer, "5", "games per generation",
     "games per generation", &P::gamesPerGeneration, true},
    {"second-order-cost", "second_order_cost", Control::txtCost2, K::Decimal, "0",
     "cost of 2nd-order punishment", "cost of second-order punishment", &P::secondOrderCost, true},
    {"conformism", "conformism", Control::txtConform, K::Decimal, "1",
     "level of conformism (beta), a positive integer", "level of conformism (beta)", &P::conformism,
     true},
    {"rounds", "rounds", Control::txtRound, K::Integer, "10000", "number of generations",
     "number of generations", &P::roundCount, true},
}};

// The field holds one of three member pointer types, and std::visit calls the lambda with the one
// stored. The return type is spelled out because std::visit needs the same type from each
// alternative.
ParameterValue Parameter::valueIn(const RunParameters& parameters) const {
  return std::visit(
      [&](auto member) -> ParameterValue {
        const auto& value = parameters.*member;
        using T = std::decay_t<decltype(value)>;
        // Branches that do not fit T are dropped at compile time; otherwise gameName(value) would
        // not compile for a double. A group size of 20 reaches the last branch and comes out as a
        // 64-bit 20.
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

// Both spellings reach the same row: "group-size" by its name, "group_size" by its column. Callers
// must test for null.
const Parameter* findParameter(std::string_view nameOrColumn) {
  for (const Parameter& parameter : kParameters) {
    if (parameter.name == nameOrColumn || parameter.column == nameOrColumn) return &parameter;
  }
  return nullptr;
}

const Parameter& parameterOf(Control box) {
  for (const Parameter& parameter : kParameters) {
    // An empty box never equals a Control, so the game's row is passed over.
    if (parameter.box == box) return parameter;
  }
  // Each Control has a row in the table, so this is reached only if one is added to the enum
  // without a row.
  throw std::logic_error("a box without a parameter");
}

std::string_view parameterWords(const Parameter& parameter) {
  return parameter.words.empty() ? parameter.column : parameter.words;
}

const Parameter& roundsParameter() { return kParameters.back(); }

// Built once, on the first call. If a default text broke a check, std::get would throw
// std::bad_variant_access, so new defaults must pass readRunParameters.
const RunParameters& defaultRunParameters() {
  static const RunParameters defaults =
      std::get<RunParameters>(readRunParameters(ParameterTexts::defaults()));
  return defaults;
}

std::string gameName(GameMode game) {
  return game == GameMode::Property ? "property" : "punishment";
}

// The match is exact, so "Property" with a capital gives nothing.
std::optional<GameMode> gameNamed(std::string_view name) {
  if (name == "punishment") return GameMode::Punishment;
  if (name == "property") return GameMode::Property;
  return std::nullopt;
}

}  // namespace quillmere
