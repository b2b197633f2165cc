// quillmere-cli: the headless runner. Parses, checks, runs and writes; nothing else.
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <iostream>
#include <memory>

#include "cli/ChartOutput.h"
#include "cli/CliOptions.h"
#include "cli/GroupsCsv.h"
#include "cli/HeadlessHost.h"
#include "cli/ProgressMeter.h"
#include "run/ParameterReader.h"
#include "run/RunDriver.h"
#include "run/RunLog.h"
#include "run/TextConversion.h"

namespace {

volatile std::sig_atomic_t interrupted = 0;

void onInterrupt(int) { interrupted = 1; }

constexpr int kExitCannotWrite = 1;
constexpr int kExitBadInput = 2;
constexpr int kExitInterrupted = 130;

int fail(int status, const std::string& message) {
  std::cerr << "error: " << message << '\n';
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace quillmere;
  const ParsedCommandLine parsed = parseCommandLine(argc, argv);
  if (!parsed.options) return parsed.exitStatus;
  const CliOptions& options = *parsed.options;

  HeadlessHost host(options, interrupted);
  // Every box is checked before any file is touched.
  try {
    if (!readRunParameters(host)) return fail(kExitBadInput, host.refusal());
  } catch (const ConversionError& error) {
    return fail(kExitBadInput, host.lastReadOption() + ": " + error.what());
  }

  RunLog log(options.logPath);
  if (log.state() == RunLog::State::Failed) {
    return fail(kExitCannotWrite, "cannot create the log file '" + options.logPath + "'");
  }
  std::unique_ptr<GroupsCsv> csv;
  if (!options.groupsCsvPath.empty()) {
    csv = std::make_unique<GroupsCsv>(options.groupsCsvPath);
    if (!csv->isOpen()) {
      return fail(kExitCannotWrite, "cannot create the CSV file '" + options.groupsCsvPath + "'");
    }
    host.attach(*csv);
  }
  std::unique_ptr<ChartOutput> charts;
  if (!options.chartsDir.empty()) {
    std::string loadError;
    charts = loadChartImages(options.chartFormat, loadError);
    if (!charts) return fail(kExitCannotWrite, "cannot load the chart images: " + loadError);
    std::error_code error;
    std::filesystem::create_directories(options.chartsDir, error);
    if (error) {
      return fail(kExitCannotWrite, "cannot create the charts folder '" + options.chartsDir + "'");
    }
    host.attach(*charts);
  }
  ProgressMeter progress;
  if (!options.quiet && isatty(STDERR_FILENO)) host.attach(progress);

  Random rng(options.seed);
  RunDriver driver(host, log, rng);
  host.attach(driver);
  std::signal(SIGINT, onInterrupt);

  for (int run = 1; run <= options.runs && !interrupted; ++run) {
    host.beginRun(run);
    driver.runSimulation();
  }
  progress.finish();
  log.closeLog();
  if (charts && !charts->save(options.chartsDir)) {
    return fail(kExitCannotWrite, "cannot write the chart images to '" + options.chartsDir + "'");
  }
  return interrupted ? kExitInterrupted : 0;
}
