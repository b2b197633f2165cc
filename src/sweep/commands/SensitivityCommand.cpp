// The sweep's own file, as the database keeps it, tells the design; the metric's means per
// point give the outputs.
#include "sweep/commands/SensitivityCommand.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>
#include <optional>

#include "run/ShownValue.h"
#include "sweep/plan/NumberText.h"
#include "sweep/plan/SweepFile.h"
#include "sweep/report/CellText.h"
#include "sweep/report/SensitivityAnalysis.h"
#include "sweep/report/TableOutput.h"
#include "sweep/store/StoreError.h"

namespace quillmere {

namespace {

// Above this share of the variance, noise is said to swamp the indices.
constexpr double kLoudNoise = 0.2;

// The metric and the seed stay text here and are resolved at the start of sensitivity, before the
// database is opened. An empty csvPath selects the table form.
struct SensitivityOptions {
  std::string database;
  std::string metric = "punisher_share_mean";
  std::string csvPath;
  std::size_t resamples = 1000;
  std::string seed = "1";
};

// CSV tells the indices of the replicate means from those of the mean response, which follow
// them where replicates allow, by its last column; the table prints them apart.
constexpr const char* kOfMeans = "replicate means";
constexpr const char* kOfResponse = "mean response";

// Names stand in the order in which cellsOf fills the cells, so the two must change together. A
// Sobol CSV has 8 columns and a Sobol table 7; Morris has 6 in either form.
std::vector<std::string> headerOf(SamplingDesign::Method method, bool csv) {
  if (method == SamplingDesign::Method::Sobol) {
    std::vector<std::string> header{"parameter", "S1", "S1_low", "S1_high", "ST", "ST_low",
                                    "ST_high"};
    if (csv) header.emplace_back("indices");
    return header;
  }
  return {"parameter", "mu", "mu_star", "mu_star_low", "mu_star_high", "sigma"};
}

// An interval that could not be computed is no number: empty in CSV, "n/a" in the table.
std::vector<std::string> intervalCells(const std::optional<BootstrapInterval>& interval, bool csv) {
  // Two cells even without an interval, or the later cells of the row would slide under the wrong
  // headers.
  if (!interval) return {csv ? "" : "n/a", csv ? "" : "n/a"};
  return {numberText(interval->lower), numberText(interval->upper)};
}

// `of` fills the last column of a Sobol CSV and is ignored in the other forms. Morris has an
// interval for mu* alone, so its row takes a single pair of bounds.
std::vector<std::string> cellsOf(SamplingDesign::Method method, const SensitivityRow& row,
                                 bool csv, const char* of = kOfMeans) {
  if (method == SamplingDesign::Method::Sobol) {
    std::vector<std::string> cells{row.parameter, numberText(row.s1)};
    for (const std::string& cell : intervalCells(row.s1Interval, csv)) cells.push_back(cell);
    cells.push_back(numberText(row.st));
    for (const std::string& cell : intervalCells(row.stInterval, csv)) cells.push_back(cell);
    if (csv) cells.emplace_back(of);
    return cells;
  }
  std::vector<std::string> cells{row.parameter, numberText(row.mu), numberText(row.muStar)};
  for (const std::string& cell : intervalCells(row.muStarInterval, csv)) cells.push_back(cell);
  cells.push_back(numberText(row.sigma));
  return cells;
}

// The whole range of a uint64, and nothing else: CLI11 would take "-1" as 2^64 - 1.
std::optional<std::uint64_t> seedNamed(const std::string& text) {
  std::uint64_t seed = 0;
  // from_chars accepts no sign or leading space for an unsigned type and reports overflow as an
  // error, so 18446744073709551615 passes and 18446744073709551616 does not. It stops quietly at
  // the first foreign character, as in "12x", which is why the end pointer is compared too.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return seed;
}

std::string captionOf(const Sensitivity& result, const RunMetric& metric, std::size_t resamples,
                      std::uint64_t seed) {
  if (result.method == SamplingDesign::Method::Sobol) {
    return "Sobol' indices of " + std::string(metric.name) +
           " (N = " + std::to_string(result.samples) +
           ", replicates averaged per point; S1 by Saltelli " +
           "2010, ST by Jansen; 95 % bootstrap intervals from " + std::to_string(resamples) +
           " resamples, seed " + std::to_string(seed) + ")\n";
  }
  return "Elementary effects of " + std::string(metric.name) + " (" +
         std::to_string(result.samples) +
         " trajectories, replicates averaged per point; per unit of each parameter's range)\n";
}

// Rounds to a whole percent: 0.237 gives "24 %", and 0.004 gives "0 %" although the share is not
// zero.
std::string percent(double share) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f %%", 100 * share);
  return text;
}

// The noise beside the indices: from replicates where there are some, else the seed's total
// index; and one plain sentence when it is more than a fifth of the variance the indices use.
std::string noiseText(const Sensitivity& result) {
  std::string text;
  std::optional<double> share;
  if (result.noise) {
    text += "noise (replicates): " + percent(result.noise->ofRun) + " of one run's variance, " +
            percent(result.noise->ofMean) + " of a replicate mean's\n";
    share = result.noise->ofMean;
  }
  for (const SensitivityRow& row : result.rows) {
    if (row.parameter != kSeedFactorName || result.method != SamplingDesign::Method::Sobol)
      continue;
    text += "noise (the seed's ST): " + percent(row.st) + " of the variance\n";
    // Both noise lines may be printed, but the replicates' figure decides the warning when there
    // is one. With 0.12 from replicates and a seed ST of 0.35, no warning follows; with the seed's
    // ST alone it would.
    if (!share) share = row.st;
  }
  // The unrounded share is compared, so 0.204 prints as "20 %" and still brings the warning, while
  // exactly 0.2 does not. With neither source of noise the text stays empty, which says nothing
  // about how large the noise is.
  if (share && *share > kLoudNoise) {
    text +=
        "Noise is more than a fifth of the variance, so these indices mostly measure noise: "
        "add replicates.\n";
  }
  return text;
}

// The indices of the mean response where replicates allow them, else a plain sentence that
// the indices include the noise; for Morris, mu*'s noise floor.
std::string meanResponseText(const Sensitivity& result) {
  if (result.method == SamplingDesign::Method::Morris) {
    if (!result.noiseFloor) {
      return "These effects include the noise: a noise floor for mu* needs replicates.\n";
    }
    // Six significant digits, as the table beside it shows mu*.
    char floor[32];
    std::snprintf(floor, sizeof floor, "%.6g", *result.noiseFloor);
    return "noise floor of mu* (a parameter that changes only the random draws): " +
           std::string(floor) + "\n";
  }
  if (!result.meanResponse) {
    return "These indices include the noise left in the replicate means: taking it off needs "
           "two or more replicates of every point.\n";
  }
  const MeanResponse& mean = *result.meanResponse;
  // One row lacking either interval is enough for the note, because its cells appear as "n/a" in
  // the table printed after this text.
  const bool missing = std::ranges::any_of(
      mean.rows, [](const SensitivityRow& row) { return !row.s1Interval || !row.stInterval; });
  // With a noiseShare of 0.08, noiseInTotals set and no interval missing, the end reads "8 % of
  // Var(Y), taken off it; ST still includes the noise each parameter changes."
  return "Indices of the mean response: the replicate means' noise, " + percent(mean.noiseShare) +
         " of Var(Y), taken off it" +
         (mean.noiseInTotals ? "; ST still includes the noise each parameter changes"
                             : " and off each ST's numerator") +
         (missing ? "; n/a where a resample's noise was as large as its variance" : "") + ".\n";
}

int sensitivity(const SensitivityOptions& options) {
  const std::optional<std::uint64_t> seed = seedNamed(options.seed);
  if (!seed) {
    return reportError(kExitBadInput, "--seed: " + quotedValue(options.seed) +
                                          " is not a whole number from 0 to 2^64 - 1");
  }
  const RunMetric* metric = findMetric(options.metric);
  if (!metric) return reportError(kExitBadInput, "--metric: " + unknownMetric(options.metric));
  // Must come before the output is opened, since an existing file at that path is replaced.
  if (const int refused = refuseDatabaseAsOutput("--csv", options.csvPath, options.database)) {
    return refused;
  }
  try {
    ResultStore store = ResultStore::openForReading(options.database);
    const SweepPlan plan = parseSweepFile(store.status().sweepFile, options.database);
    const Sensitivity result = analyseSensitivity(store, plan, *metric, options.resamples, *seed);
    // Opened only after the analysis has succeeded, so a refused database or design leaves an
    // earlier CSV in place.
    ReportOutput out(options.csvPath);
    if (!out.isOpen()) return reportError(kExitFailed, out.error());
    const bool csv = !options.csvPath.empty();
    // The caption, like the noise text further down, belongs to the table form; a CSV holds
    // nothing but its header and rows.
    if (!csv) out.write(captionOf(result, *metric, options.resamples, *seed));
    TableOutput table(out, csv ? TableOutput::Form::Csv : TableOutput::Form::Aligned,
                      headerOf(result.method, csv));
    for (const SensitivityRow& row : result.rows) table.add(cellsOf(result.method, row, csv));
    if (csv && result.meanResponse) {
      for (const SensitivityRow& row : result.meanResponse->rows) {
        table.add(cellsOf(result.method, row, csv, kOfResponse));
      }
    }
    // The first table has to be finished before the text and the second table go to the same
    // output, to keep them in order.
    table.finish();
    if (!csv) {
      out.write(noiseText(result));
      out.write(meanResponseText(result));
      if (result.meanResponse) {
        // With csv false cellsOf leaves out the `of` column, so its default does not mislabel
        // these rows; the sentence written just before says what they are.
        TableOutput corrected(out, TableOutput::Form::Aligned, headerOf(result.method, false));
        for (const SensitivityRow& row : result.meanResponse->rows) {
          corrected.add(cellsOf(result.method, row, false));
        }
        corrected.finish();
      }
    }
    // A write error may surface as late as the close, so success is returned only after it.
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
  // An empty path would silently mean the table, hence the check.
  command->add_option("--csv", options->csvPath,
                      "write CSV to this file (replaced if it exists) instead of the table")
      ->check(nonEmpty());
  command->add_option("--resamples", options->resamples, "bootstrap resamples (sobol)")
      ->check(CLI::Range(1, 1000000))
      ->capture_default_str();
  // No check is attached here: sensitivity validates the text itself and reports a bad seed with
  // kExitBadInput.
  command->add_option("--seed", options->seed, "the bootstrap's seed")->capture_default_str();
  return {command, [options] { return sensitivity(*options); }};
}

}  // namespace quillmere
