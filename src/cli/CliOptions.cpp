// Command-line parsing with CLI11; each box's option keeps the window's default text.
#include "cli/CliOptions.h"

#include <CLI/CLI.hpp>
#include <map>

#include "run/Arguments.h"
#include "run/OptionTexts.h"
#include "run/ParameterOptions.h"
#include "run/ShownValue.h"

namespace quillmere {

namespace {

// Turns argv into checked CliOptions or an exit status. CLI11 first fills the variables bound to
// each option; values that need checking stay as text until parsing is over, then go through
// readers that return a problem or nothing. This one looks the text up exactly, case included, and
// leaves the format untouched when it refuses.
std::optional<std::string> chartFormatOf(const std::string& text, ChartFormat& format) {
  static const std::map<std::string, ChartFormat> formats{
      {"png", ChartFormat::Png}, {"svg", ChartFormat::Svg}, {"both", ChartFormat::Both}};
  const auto found = formats.find(text);
  if (found == formats.end())
    return "--chart-format: " + quotedValue(text) + " is not png, svg or both";
  format = found->second;
  return std::nullopt;
}

}  // namespace

ParsedCommandLine parseCommandLine(int argc, char** argv) {
  CliOptions options;
  CLI::App app{
      "Quillmere, headless: runs the simulation with the main window's parameters and writes "
      "the run log."};
  app.get_formatter()->column_width(36);

  ParameterOptions parameters;
  parameters.addTo(app);
  // Kept as text so that readDecimalInRange, not CLI11, judges the number. It is filled before
  // add_option because capture_default_str takes the help's default from its current value.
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

  // A status here means the program should stop now, so the options are left out and the later
  // checks are skipped.
  if (auto status = parseArguments(app, argc, argv)) return {std::nullopt, *status};
  // The options whose values are not box texts, checked in the order of the help.
  std::optional<std::string> problem = parameters.read(options.texts, options.seed);
  // Each check runs only if the ones before it passed, so a single problem is reported, the first
  // in this order.
  if (!problem) problem = readDecimalInRange("--runs", runs, 1, 1000000, options.runs);
  if (!problem) problem = chartFormatOf(chartFormat, options.chartFormat);
  if (problem) return {std::nullopt, refuseArguments(*problem)};
  return {options, 0};
}

}  // namespace quillmere
