// Command-line parsing with CLI11; each box's option keeps the window's default text.
#include "cli/CliOptions.h"

#include <CLI/CLI.hpp>
#include <iostream>

namespace quillmere {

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
  app.add_option(kCompetitionOption, options.competitionIndex, competitionHelp)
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
                 "draw the four charts every generation and write them as PNG files here");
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
