// quillmere-cli: the headless runner. Parses, checks, runs and writes; nothing else.
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <vector>

#include "cli/ChartOutput.h"
#include "cli/CliOptions.h"
#include "cli/GroupsCsv.h"
#include "cli/HeadlessRun.h"
#include "outputs/OutputSet.h"
#include "program/ErrorReport.h"
#include "program/ExitStatus.h"
#include "program/ProgressMeter.h"
#include "program/StopSignal.h"
#include "run/ParameterReader.h"
#include "run/RunLog.h"
#include "run/ShownValue.h"

namespace {

using namespace quillmere;

// In the order they are claimed: the log, the CSV, the chart files.
std::vector<OutputSet::Output> outputsOf(const CliOptions& options) {
  std::vector<OutputSet::Output> outputs{{"--log", options.logPath, true, false}};
  if (!options.groupsCsvPath.empty()) {
    outputs.push_back({"--groups-csv", options.groupsCsvPath, true, false});
  }
  if (!options.chartsDir.empty()) {
    // Taking the names in this order makes chart file i the one that ChartOutput::file(i) fills.
    for (const std::string& name : chartFileNames(options.chartFormat)) {
      outputs.push_back(
          {"--charts", (std::filesystem::path(options.chartsDir) / name).string(), false, true});
    }
  }
  return outputs;
}

// A file whose rows are gathered and written ten times a second rather than in a system
// call each: a run killed outright loses at most its last tenth of a second of rows, and a
// failed write stops the run at most that much later.
OutputFile gathering(OutputFile file) {
  file.gatherWrites(std::chrono::milliseconds(100));
  return file;
}

// The images replace what the files held only now, at the end.
std::string writeChartImages(const ChartOutput& charts, std::vector<OutputFile>& files) {
  for (std::size_t i = 0; i < files.size(); ++i) {
    // Encoded before the file is emptied, so an image that cannot be encoded leaves the old
    // content in place.
    const std::string content = charts.file(i);
    if (content.empty()) return "cannot encode the chart image " + quotedPath(files[i].path());
    // The result is an error number, with 0 for success.
    if (const int error = files[i].empty(); error != 0) {
      return "cannot write " + quotedPath(files[i].path()) + ": " + std::strerror(error);
    }
    // The first failure ends the loop, and the chart files after it are not emptied.
    if (!files[i].write(content) || !files[i].close()) return files[i].error();
  }
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  const StopSignal stop;
  const ParsedCommandLine parsed = parseCommandLine(argc, argv);
  if (!parsed.options) return parsed.exitStatus;
  const CliOptions& options = *parsed.options;

  // Every box is checked before any file is touched.
  const auto read = readRunParameters(options.texts);
  if (const auto* refusal = std::get_if<ParameterRefusal>(&read)) {
    return reportError(kExitBadInput, refusalText(*refusal));
  }
  const RunParameters& parameters = std::get<RunParameters>(read);
  std::unique_ptr<ChartOutput> charts;
  if (!options.chartsDir.empty()) {
    std::string loadError;
    charts = loadChartImages(options.chartFormat, loadError);
    if (!charts) return reportError(kExitFailed, loadError);
  }

  OutputSet outputs(outputsOf(options), options.chartsDir);
  if (auto refusal = outputs.check()) return reportError(refusal->status, refusal->message);
  if (stop.requested()) return stop.exitStatus();
  if (auto refusal = outputs.create()) return reportError(refusal->status, refusal->message);

  std::size_t next = 0;
  RunLog log(gathering(outputs.take(next++)));
  std::unique_ptr<GroupsCsv> csv;
  if (!options.groupsCsvPath.empty()) {
    csv = std::make_unique<GroupsCsv>(gathering(outputs.take(next++)));
  }
  std::vector<OutputFile> chartFiles;
  if (charts) {
    for (std::size_t i = 0; i < chartFileNames(options.chartFormat).size(); ++i) {
      chartFiles.push_back(outputs.take(next++));
    }
  }
  const bool showProgress = !options.quiet && isatty(STDERR_FILENO);
  ProgressMeter progress(showProgress ? ProgressMeter::Style::Bar : ProgressMeter::Style::None,
                         "gen");

  Random rng(options.seed);
  HeadlessRun runs(log, csv.get(), charts.get(), progress, stop.flag());
  for (int run = 1; run <= options.runs && !stop.requested() && runs.writeError().empty(); ++run) {
    runs.run(run, parameters, rng);
  }
  progress.finish();
  log.closeLog();
  if (csv) csv->close();
  std::string error = runs.writeError();
  if (charts) {
    const std::string chartError = writeChartImages(*charts, chartFiles);
    if (error.empty()) error = chartError;
  }
  if (!error.empty()) return reportError(kExitFailed, error);
  return stop.exitStatus();
}
