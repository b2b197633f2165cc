// The sweep's own file, as the database keeps it, tells the design; the metric's means per
// point give the outputs.
#include "sweep/commands/SensitivityCommand.h"

#include <memory>

#include "run/ShownValue.h"
#include "sweep/plan/NumberText.h"
#include "sweep/plan/SweepFile.h"
#include "sweep/report/CellText.h"
#include "sweep/report/SensitivityAnalysis.h"
#include "sweep/report/TableOutput.h"
#include "sweep/store/StoreError.h"

namespace quillmere {

namespace {

struct SensitivityOptions {
  std::string database;
  std::string metric = "punisher_share_mean";
  std::string csvPath;
  std::size_t resamples = 1000;
  std::uint64_t seed = 1;
};

std::vector<std::string> headerOf(SamplingDesign::Method method) {
  if (method == SamplingDesign::Method::Sobol) {
    return {"parameter", "S1", "S1_low", "S1_high", "ST", "ST_low", "ST_high"};
  }
  return {"parameter", "mu", "mu_star", "sigma"};
}

std::vector<std::string> cellsOf(SamplingDesign::Method method, const SensitivityRow& row) {
  if (method == SamplingDesign::Method::Sobol) {
    return {row.parameter,          numberText(row.s1), numberText(row.s1Low),
            numberText(row.s1High), numberText(row.st), numberText(row.stLow),
            numberText(row.stHigh)};
  }
  return {row.parameter, numberText(row.mu), numberText(row.muStar), numberText(row.sigma)};
}

std::string captionOf(const Sensitivity& result, const RunMetric& metric,
                      const SensitivityOptions& options) {
  if (result.method == SamplingDesign::Method::Sobol) {
    return "Sobol' indices of " + std::string(metric.name) +
           " (N = " + std::to_string(result.samples) +
           ", replicates averaged per point; S1 by Saltelli " +
           "2010, ST by Jansen; 95 % bootstrap intervals from " +
           std::to_string(options.resamples) + " resamples, seed " + std::to_string(options.seed) +
           ")\n";
  }
  return "Elementary effects of " + std::string(metric.name) + " (" +
         std::to_string(result.samples) +
         " trajectories, replicates averaged per point; per unit of each parameter's range)\n";
}

int sensitivity(const SensitivityOptions& options) {
  const RunMetric* metric = findMetric(options.metric);
  if (!metric)
    return reportError(kExitBadInput,
                       "--metric: " + quotedValue(options.metric) + " is not a run metric");
  if (const int refused = refuseDatabaseAsOutput("--csv", options.csvPath, options.database)) {
    return refused;
  }
  try {
    ResultStore store = ResultStore::openForReading(options.database);
    const SweepPlan plan = parseSweepFile(store.status().sweepFile, options.database);
    const Sensitivity result =
        analyseSensitivity(store, plan, *metric, options.resamples, options.seed);
    ReportOutput out(options.csvPath);
    if (!out.isOpen()) return reportError(kExitFailed, out.error());
    const bool csv = !options.csvPath.empty();
    if (!csv) out.write(captionOf(result, *metric, options));
    TableOutput table(out, csv ? TableOutput::Form::Csv : TableOutput::Form::Aligned,
                      headerOf(result.method));
    for (const SensitivityRow& row : result.rows) table.add(cellsOf(result.method, row));
    table.finish();
    if (!out.close()) return reportError(kExitFailed, out.error());
    return 0;
  } catch (const StoreError& error) {
    return reportError(error);
  } catch (const SweepFileError& error) {
    return reportError(kExitBadInput, error.what());
  } catch (const SensitivityError& error) {
    return reportError(kExitBadInput, error.what());
  }
}

}  // namespace

Subcommand addSensitivityCommand(CLI::App& app) {
  auto options = std::make_shared<SensitivityOptions>();
  CLI::App* command = app.add_subcommand(
      "sensitivity", "Sobol' indices (sobol design) or elementary effects (morris design)");
  command->add_option("database", options->database, "the results database")->required();
  command->add_option("--metric", options->metric, "the run metric")->capture_default_str();
  command->add_option("--csv", options->csvPath,
                      "write CSV to this file (replaced if it exists) instead of the table");
  command->add_option("--resamples", options->resamples, "bootstrap resamples (sobol)")
      ->check(CLI::Range(1, 1000000))
      ->capture_default_str();
  command->add_option("--seed", options->seed, "the bootstrap's seed")->capture_default_str();
  return {command, [options] { return sensitivity(*options); }};
}

}  // namespace quillmere
