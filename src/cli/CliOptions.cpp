// Command-line parsing with CLI11; each box's option keeps the window's default text.
#include "cli/CliOptions.h"

#include <CLI/CLI.hpp>
#include <array>
#include <iostream>

namespace quillmere {

namespace {

struct BoxOption {
  Control control;
  const char* name;
  const char* defaultText;
  const char* help;
};

// In the order of the main window's boxes.
constexpr std::array<BoxOption, 15> kBoxOptions{{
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

constexpr std::array<const char*, 5> kCompetitionItems{
    "No Group Competition", "Every One Generation", "Every Two Generation",
    "Every Three Generation", "Every Four Generation"};

}  // namespace

std::string optionName(Control control) {
  if (control == Control::cmbFreqOfGroup) return "--competition";
  for (const BoxOption& box : kBoxOptions) {
    if (box.control == control) return box.name;
  }
  return "";
}

std::string competitionItem(std::int32_t index) { return kCompetitionItems.at(index); }

ParsedCommandLine parseCommandLine(int argc, char** argv) {
  CliOptions options;
  CLI::App app{
      "Quillmere, headless: runs the simulation with the main window's parameters and writes "
      "the run log."};
  app.get_formatter()->column_width(36);

  for (const BoxOption& box : kBoxOptions) {
    std::string& text = options.texts[box.control];
    text = box.defaultText;
    app.add_option(box.name, text, box.help)->capture_default_str();
  }
  std::string competitionHelp = "group competition:";
  for (std::size_t i = 0; i < kCompetitionItems.size(); ++i) {
    competitionHelp += " " + std::to_string(i) + " \"" + kCompetitionItems[i] + "\"";
    competitionHelp += i + 1 < kCompetitionItems.size() ? "," : "";
  }
  app.add_option("--competition", options.competitionIndex, competitionHelp)
      ->check(CLI::Range(0, 4))
      ->capture_default_str();
  std::string game = "punishment";
  app.add_option("--game", game, "game mode")
      ->check(CLI::IsMember({"punishment", "property"}))
      ->capture_default_str();
  app.add_option("--seed", options.seed, "the generator's start state")
      ->check(CLI::Range(1, 2147483646))
      ->capture_default_str();
  app.add_option("--runs", options.runs, "runs one after another, the generator continuing")
      ->check(CLI::Range(1, 1000000))
      ->capture_default_str();
  app.add_option("--log", options.logPath, "run log file")->capture_default_str();
  app.add_option("--groups-csv", options.groupsCsvPath,
                 "write every group's shares and mean payoff per generation to this CSV file");
  app.add_option("--charts", options.chartsDir,
                 "draw the four charts every generation and write them as images here");
  app.add_option("--chart-format", options.chartFormat, "png, svg or both")
      ->transform(CLI::CheckedTransformer(
          std::map<std::string, ChartFormat>{
              {"png", ChartFormat::Png}, {"svg", ChartFormat::Svg}, {"both", ChartFormat::Both}},
          CLI::ignore_case))
      ->default_str("png");
  app.add_flag("--quiet", options.quiet, "no progress bar on standard error");

  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& help) {
    return {std::nullopt, app.exit(help)};
  } catch (const CLI::ParseError& error) {
    std::cerr << "error: " << error.what() << '\n';
    return {std::nullopt, 2};
  }
  options.gameMode = game == "property" ? GameMode::Property : GameMode::Punishment;
  options.texts[Control::cmbFreqOfGroup] = competitionItem(options.competitionIndex);
  return {options, 0};
}

}  // namespace quillmere
