// Command-line parsing with CLI11; each box's option keeps the window's default text.
#include "cli/CliOptions.h"

#include <CLI/CLI.hpp>
#include <array>
#include <cctype>
#include <iostream>
#include <map>
#include <set>

#include "run/OptionTexts.h"
#include "run/ParameterTable.h"
#include "run/ShownValue.h"

namespace quillmere {

namespace {

// "--name" of "--name=value".
std::string optionPart(const std::string& argument) {
  return argument.substr(0, argument.find('='));
}

// A value follows its option unless it looks like an option itself; "-3" is a value.
bool looksLikeOption(const std::string& argument) {
  return argument.size() > 1 && argument[0] == '-' &&
         !std::isdigit(static_cast<unsigned char>(argument[1])) && argument[1] != '.';
}

// Unknown options, stray arguments, options given twice and options without their value
// or with a value they do not take, in this program's own words.
std::optional<std::string> argumentProblem(const CLI::App& app, int argc, char** argv) {
  std::set<std::string> given;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (!looksLikeOption(argument)) return quotedValue(argument) + ": unexpected argument";
    const std::string name = optionPart(argument);
    const CLI::Option* option = app.get_option_no_throw(name);
    if (argument == "--" || !option) return shownValue(name) + ": unknown option";
    if (!given.insert(option->get_name()).second) return name + ": given more than once";
    const bool takesValue = option->get_expected_max() > 0;
    const bool hasValue = name.size() < argument.size();
    if (!takesValue && hasValue) return name + ": takes no value";
    if (takesValue && !hasValue && (i + 1 == argc || looksLikeOption(argv[i + 1]))) {
      return name + ": needs a value";
    }
    if (takesValue && !hasValue) ++i;
  }
  return std::nullopt;
}

std::optional<std::string> chartFormatOf(const std::string& text, ChartFormat& format) {
  static const std::map<std::string, ChartFormat> formats{
      {"png", ChartFormat::Png}, {"svg", ChartFormat::Svg}, {"both", ChartFormat::Both}};
  const auto found = formats.find(text);
  if (found == formats.end())
    return "--chart-format: " + quotedValue(text) + " is not png, svg or both";
  format = found->second;
  return std::nullopt;
}

// The options whose values are not box texts, checked in the order of the help.
std::optional<std::string> batchOptionProblem(const std::string& competition,
                                              const std::string& game, const std::string& seed,
                                              const std::string& runs, CliOptions& options) {
  if (auto problem = readCompetition(competition, options.texts.competitionIndex)) return problem;
  if (auto problem = readGame(game, options.texts.game)) return problem;
  if (auto problem = readSeed(seed, options.seed)) return problem;
  return readDecimalInRange("--runs", runs, 1, 1000000, options.runs);
}

}  // namespace

ParsedCommandLine parseCommandLine(int argc, char** argv) {
  CliOptions options;
  CLI::App app{
      "Quillmere, headless: runs the simulation with the main window's parameters and writes "
      "the run log."};
  app.get_formatter()->column_width(36);

  std::string competition;
  std::string game;
  for (const Parameter& parameter : kParameters) {
    if (parameter.kind == ParameterKind::Game || parameter.kind == ParameterKind::Competition) {
      continue;
    }
    app.add_option("--" + std::string(parameter.name), options.texts[*parameter.box],
                   std::string(parameter.help))
        ->capture_default_str();
  }
  const Parameter& competitionParameter = parameterOf(Control::cmbFreqOfGroup);
  std::string competitionHelp = std::string(competitionParameter.help) + ":";
  for (std::size_t i = 0; i < kCompetitionItems.size(); ++i) {
    competitionHelp += " " + std::to_string(i) + " \"" + std::string(kCompetitionItems[i]) + "\"";
    competitionHelp += i + 1 < kCompetitionItems.size() ? "," : "";
  }
  competition = competitionParameter.defaultText;
  app.add_option("--" + std::string(competitionParameter.name), competition, competitionHelp)
      ->capture_default_str();
  const Parameter& gameParameter = kParameters.front();
  game = gameParameter.defaultText;
  app.add_option("--" + std::string(gameParameter.name), game, std::string(gameParameter.help))
      ->capture_default_str();
  std::string seed = std::to_string(options.seed);
  app.add_option("--seed", seed, "the generator's start state, 1 to 2147483646")
      ->capture_default_str();
  std::string runs = std::to_string(options.runs);
  app.add_option("--runs", runs, "runs one after another, the generator continuing")
      ->capture_default_str();
  app.add_option("--log", options.logPath, "run log file")->capture_default_str();
  app.add_option("--groups-csv", options.groupsCsvPath,
                 "write every group's shares and mean payoff per generation to this CSV file");
  app.add_option("--charts", options.chartsDir,
                 "draw the four charts every generation and write them as images here");
  std::string chartFormat = "png";
  app.add_option("--chart-format", chartFormat, "chart files: png, svg or both")
      ->capture_default_str();
  app.add_flag("--quiet", options.quiet, "no progress bar on standard error");

  const auto refuse = [](const std::string& problem) {
    std::cerr << "error: " << problem << '\n';
    return ParsedCommandLine{std::nullopt, 2};
  };
  if (auto problem = argumentProblem(app, argc, argv)) return refuse(*problem);
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& help) {
    return {std::nullopt, app.exit(help)};
  } catch (const CLI::ParseError& error) {
    return refuse(shownValue(error.what()));
  }
  if (auto problem = batchOptionProblem(competition, game, seed, runs, options)) {
    return refuse(*problem);
  }
  if (auto problem = chartFormatOf(chartFormat, options.chartFormat)) return refuse(*problem);
  options.texts[Control::cmbFreqOfGroup] = kCompetitionItems[options.texts.competitionIndex];
  return {options, 0};
}

}  // namespace quillmere
