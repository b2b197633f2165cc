// quillmere-cli: the headless runner. Parses, checks, runs and writes; nothing else.
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <vector>

#include "cli/ChartOutput.h"
#include "cli/CliOptions.h"
#include "cli/GroupsCsv.h"
#include "cli/HeadlessHost.h"
#include "cli/ProgressMeter.h"
#include "run/OutputSet.h"
#include "run/ParameterReader.h"
#include "run/RunDriver.h"
#include "run/RunLog.h"
#include "run/ShownValue.h"
#include "run/TextConversion.h"

namespace {

using namespace quillmere;

// The signal that asked the run to stop, 0 until one came.
volatile std::sig_atomic_t stopSignal = 0;

// The first SIGINT or SIGTERM stops the run after the generation under way; a second one
// ends the program at once. Rows reach their files in single writes, so every file still
// ends with a whole line.
void onStopSignal(int signal) {
  if (stopSignal != 0) _exit(128 + signal);
  stopSignal = signal;
}

void installStopHandlers() {
  struct sigaction action {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  // A parent may have blocked them; one already pending arrives here, before any file.
  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGINT);
  sigaddset(&stops, SIGTERM);
  sigprocmask(SIG_UNBLOCK, &stops, nullptr);
}

constexpr int kExitCannotWrite = 1;
constexpr int kExitBadInput = 2;

int stoppedStatus() { return 128 + stopSignal; }

int fail(int status, const std::string& message) {
  std::cerr << "error: " << message << '\n';
  return status;
}

// In the order they are claimed: the log, the CSV, the chart files.
std::vector<OutputSet::Output> outputsOf(const CliOptions& options) {
  std::vector<OutputSet::Output> outputs{{"--log", options.logPath, true, false}};
  if (!options.groupsCsvPath.empty()) {
    outputs.push_back({"--groups-csv", options.groupsCsvPath, true, false});
  }
  if (!options.chartsDir.empty()) {
    for (const std::string& name : chartFileNames(options.chartFormat)) {
      outputs.push_back(
          {"--charts", (std::filesystem::path(options.chartsDir) / name).string(), false, true});
    }
  }
  return outputs;
}

// The first failed write of the log or the CSV, empty when there is none.
std::string writeError(const RunLog& log, const GroupsCsv* csv) {
  if (log.state() == RunLog::State::WriteFailed) return log.problem();
  if (csv && csv->failed()) return csv->error();
  return "";
}

// The images replace what the files held only now, at the end.
std::string writeChartImages(const ChartOutput& charts, std::vector<OutputFile>& files) {
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string content = charts.file(i);
    if (content.empty()) return "cannot encode the chart image " + quotedPath(files[i].path());
    if (const int error = files[i].empty(); error != 0) {
      return "cannot write " + quotedPath(files[i].path()) + ": " + std::strerror(error);
    }
    if (!files[i].write(content) || !files[i].close()) return files[i].error();
  }
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  installStopHandlers();
  const ParsedCommandLine parsed = parseCommandLine(argc, argv);
  if (!parsed.options) return parsed.exitStatus;
  const CliOptions& options = *parsed.options;

  HeadlessHost host(options, stopSignal);
  // Every box is checked before any file is touched.
  try {
    if (!readRunParameters(host)) return fail(kExitBadInput, host.refusal());
  } catch (const ConversionError& error) {
    return fail(kExitBadInput,
                host.lastReadOption() + ": " + quotedValue(error.text()) + " " + error.problem());
  }
  std::unique_ptr<ChartOutput> charts;
  if (!options.chartsDir.empty()) {
    std::string loadError;
    charts = loadChartImages(options.chartFormat, loadError);
    if (!charts) return fail(kExitCannotWrite, loadError);
  }

  OutputSet outputs(outputsOf(options), options.chartsDir);
  if (auto refusal = outputs.check()) return fail(refusal->status, refusal->message);
  if (stopSignal) return stoppedStatus();
  if (auto refusal = outputs.create()) return fail(refusal->status, refusal->message);

  std::size_t next = 0;
  RunLog log(outputs.take(next++));
  host.attach(log);
  std::unique_ptr<GroupsCsv> csv;
  if (!options.groupsCsvPath.empty()) {
    csv = std::make_unique<GroupsCsv>(outputs.take(next++));
    host.attach(*csv);
  }
  std::vector<OutputFile> chartFiles;
  if (charts) {
    for (std::size_t i = 0; i < chartFileNames(options.chartFormat).size(); ++i) {
      chartFiles.push_back(outputs.take(next++));
    }
    host.attach(*charts);
  }
  ProgressMeter progress;
  if (!options.quiet && isatty(STDERR_FILENO)) host.attach(progress);

  Random rng(options.seed);
  RunDriver driver(host, log, rng);
  host.attach(driver);
  for (int run = 1; run <= options.runs && !stopSignal && writeError(log, csv.get()).empty();
       ++run) {
    host.beginRun(run);
    driver.runSimulation();
  }
  progress.finish();
  log.closeLog();
  if (csv) csv->close();
  std::string error = writeError(log, csv.get());
  if (charts) {
    const std::string chartError = writeChartImages(*charts, chartFiles);
    if (error.empty()) error = chartError;
  }
  if (!error.empty()) return fail(kExitCannotWrite, error);
  return stopSignal ? stoppedStatus() : 0;
}
