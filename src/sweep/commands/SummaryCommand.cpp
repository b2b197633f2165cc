// One row per point and metric (tidy): the swept values, the number of done replicates with
// a finite value of the metric, the number without one (NULL, or an infinity that a value
// the checks accept can make), the mean, sample standard deviation and the 95 % confidence
// interval of the mean of those with one.
#include "sweep/commands/SummaryCommand.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

#include "run/ParameterTable.h"
#include "sweep/plan/NumberText.h"
#include "sweep/report/CellText.h"
#include "sweep/report/ReportOutput.h"
#include "sweep/report/StudentT.h"
#include "sweep/store/ResultStore.h"

namespace quillmere {

namespace {

struct SummaryOptions {
  std::string database;
  std::string csvPath;
};

using Row = std::vector<std::optional<std::string>>;  // nothing: a number left out

struct Statistics {
  double mean, sd, low, high;
};

Statistics statistics(const std::vector<double>& values) {
  const auto n = static_cast<double>(values.size());
  double sum = 0.0;
  for (const double v : values) sum += v;
  const double mean = sum / n;
  double squares = 0.0;
  for (const double v : values) squares += (v - mean) * (v - mean);
  const double sd = values.size() > 1 ? std::sqrt(squares / (n - 1)) : NAN;
  const double half = values.size() > 1
                          ? studentT975(static_cast<int>(values.size()) - 1) * sd / std::sqrt(n)
                          : NAN;
  return {mean, sd, mean - half, mean + half};
}

// Collects one point's replicates at a time, in the database's order.
class Summary {
 public:
  explicit Summary(std::vector<const Parameter*> swept) : swept_(std::move(swept)) {}

  std::vector<std::string> header() const {
    std::vector<std::string> names{"point"};
    for (const Parameter* parameter : swept_) names.emplace_back(parameter->name);
    for (const char* name : {"metric", "n", "missing", "mean", "sd", "ci_low", "ci_high"}) {
      names.emplace_back(name);
    }
    return names;
  }

  void add(const ResultStore::DoneRun& run, const std::function<void(const Row&)>& emit) {
    if (run.point != point_) flush(emit);
    if (!gathering_) {
      gathering_ = true;
      point_ = run.point;
      pointCells_.clear();
      for (const Parameter* parameter : swept_) {
        pointCells_.push_back(cellText(run.parameters[parameterIndex(*parameter)]));
      }
    }
    for (std::size_t m = 0; m < kRunMetrics.size(); ++m) {
      const MetricValue& value = run.metrics[m];
      if (value && std::isfinite(*value)) {
        values_[m].push_back(*value);
      } else {
        ++missing_[m];
      }
    }
  }

  void flush(const std::function<void(const Row&)>& emit) {
    if (!gathering_) return;
    for (std::size_t m = 0; m < kRunMetrics.size(); ++m) {
      const Statistics s = statistics(values_[m]);
      Row row{numberText(point_)};
      for (const std::string& cell : pointCells_) row.emplace_back(cell);
      row.emplace_back(std::string(kRunMetrics[m].name));
      row.emplace_back(numberText(static_cast<std::int64_t>(values_[m].size())));
      row.emplace_back(numberText(missing_[m]));
      for (const double value : {s.mean, s.sd, s.low, s.high}) {
        row.push_back(std::isfinite(value) ? std::optional(numberText(value)) : std::nullopt);
      }
      emit(row);
      values_[m].clear();
      missing_[m] = 0;
    }
    gathering_ = false;
  }

 private:
  static std::size_t parameterIndex(const Parameter& parameter) {
    return static_cast<std::size_t>(&parameter - kParameters.data());
  }

  std::vector<const Parameter*> swept_;
  bool gathering_ = false;
  std::int64_t point_ = 0;
  std::vector<std::string> pointCells_;
  std::array<std::vector<double>, kRunMetrics.size()> values_;  // the finite values
  std::array<std::int64_t, kRunMetrics.size()> missing_{};      // done runs without one
};

// Six significant digits are enough to read; the CSV keeps every digit.
std::string readable(const std::optional<std::string>& cell) {
  if (!cell) return "";
  char* end = nullptr;
  const double value = std::strtod(cell->c_str(), &end);
  if (end == cell->c_str() || *end != '\0') return *cell;
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

void printAligned(ReportOutput& out, const std::vector<std::string>& header,
                  const std::vector<Row>& rows) {
  std::vector<std::size_t> widths;
  for (const std::string& name : header) widths.push_back(name.size());
  std::vector<std::vector<std::string>> texts;
  for (const Row& row : rows) {
    texts.emplace_back();
    for (std::size_t c = 0; c < row.size(); ++c) {
      texts.back().push_back(readable(row[c]));
      widths[c] = std::max(widths[c], texts.back().back().size());
    }
  }
  const auto line = [&](const std::vector<std::string>& cells) {
    std::string text;
    for (std::size_t c = 0; c < cells.size(); ++c) {
      if (c > 0) text += "  ";
      const std::string pad(widths[c] - cells[c].size(), ' ');
      // The metric's name reads best on the left, numbers on the right.
      text += header[c] == "metric" ? cells[c] + pad : pad + cells[c];
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    out.write(text + "\n");
  };
  line(header);
  for (const std::vector<std::string>& cells : texts) line(cells);
}

int summary(const SummaryOptions& options) {
  if (const int refused = refuseDatabaseAsOutput("--csv", options.csvPath, options.database)) {
    return refused;
  }
  try {
    ResultStore store = ResultStore::openForReading(options.database);
    std::vector<const Parameter*> swept;
    for (const std::string& name : store.swept()) {
      swept.push_back(findParameter(name));
      if (!swept.back()) {
        return reportError(kExitBadInput,
                           options.database + " sweeps '" + name + "', which is no parameter");
      }
    }
    Summary summary(std::move(swept));
    const std::vector<std::string> header = summary.header();
    ReportOutput out(options.csvPath);
    if (!out.isOpen()) return reportError(kExitFailed, out.error());
    const bool csv = !options.csvPath.empty();
    std::vector<Row> rows;  // for the aligned table only, which needs every width
    const std::function<void(const Row&)> emit = [&](const Row& row) {
      if (!csv) {
        rows.push_back(row);
        return;
      }
      std::vector<std::string> fields;
      for (const auto& cell : row) fields.push_back(cell.value_or(""));
      out.write(csvLine(fields));
    };
    if (csv) out.write(csvLine(header));
    store.readDoneRuns([&](const ResultStore::DoneRun& run) { summary.add(run, emit); });
    summary.flush(emit);
    if (!csv) printAligned(out, header, rows);
    if (!out.close()) return reportError(kExitFailed, out.error());
    return 0;
  } catch (const StoreError& error) {
    return reportError(error);
  }
}

}  // namespace

Subcommand addSummaryCommand(CLI::App& app) {
  auto options = std::make_shared<SummaryOptions>();
  CLI::App* command = app.add_subcommand(
      "summary",
      "per point, the mean, sd and 95% confidence interval of each run metric over the runs "
      "with a finite value, and how many have none");
  command->add_option("db", options->database, "the results database")->required();
  command->add_option("--csv", options->csvPath,
                      "write CSV to this file instead of the table; an existing file is replaced");
  return {command, [options] { return summary(*options); }};
}

}  // namespace quillmere
