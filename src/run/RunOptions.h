// The options that define a run, by the boxes they set: shared by every headless front end,
// so that a value means the same on the command line and in a sweep file.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "run/RunHost.h"

namespace quillmere {

struct BoxOption {
  Control control;
  const char* name;  // the option's name, with its leading "--"
  const char* defaultText;
  const char* help;
};

// In the order of the main window's boxes.
inline constexpr std::array<BoxOption, 15> kBoxOptions{{
    {Control::txtNumOfGroup, "--groups", "25", "number of groups, 1 to 25"},
    {Control::txtGroupSize, "--group-size", "20", "members per group, even, 2 to 50"},
    {Control::txtMigration, "--migration", "0.1", "migration rate"},
    {Control::txtMU, "--mutation", "0.2", "mutation rate"},
    {Control::txtValue, "--value", "2", "V, value of the resource (truncated)"},
    {Control::txtCost, "--cost", "3", "C, cost of a fight (truncated)"},
    {Control::txtBase, "--base-line", "0", "base line added to payoffs before updating"},
    {Control::txtCow, "--cows", "3", "spoils per member of a group contest"},
    {Control::txtLoss, "--dead-weight-loss", "0", "share of the spoils the winner loses"},
    {Control::txtAmbiguity, "--ambiguity", "0.00", "probability that ownership is ambiguous"},
    {Control::txtAdv, "--win-constant", "0.2", "constant for the winning probability"},
    {Control::txtNumOfGames, "--games", "5", "games per generation"},
    {Control::txtCost2, "--second-order-cost", "0", "cost of 2nd-order punishment"},
    {Control::txtConform, "--conformism", "1", "level of conformism (beta), a positive integer"},
    {Control::txtRound, "--rounds", "10000", "number of generations"},
}};

inline constexpr std::array<const char*, 5> kCompetitionItems{
    "No Group Competition", "Every One Generation", "Every Two Generation",
    "Every Three Generation", "Every Four Generation"};

inline constexpr const char* kCompetitionOption = "--competition";
inline constexpr std::int32_t kDefaultCompetitionIndex = 1;

// The option that sets a box, for error messages.
std::string optionName(Control control);

// The item texts of the group-competition choice, by index.
std::string competitionItem(std::int32_t index);

}  // namespace quillmere
