// One row per point and metric (tidy): the swept values, the number of done replicates,
// their mean, sample standard deviation and the 95 % confidence interval of the mean.
#include "sweep/commands/SummaryCommand.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

#include "sweep/report/CellText.h"
#include "sweep/plan/NumberText.h"
#include "sweep/report/ReportOutput.h"
#include "sweep/store/ResultStore.h"
#include "sweep/report/StudentT.h"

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
  Summary(std::vector<std::string> swept) : swept_(std::move(swept)) {}

  std::vector<std::string> header() const {
    std::vector<std::string> names{"point"};
    for (const std::string& name : swept_) names.push_back(name);
    for (const char* name : {"metric", "n", "mean", "sd", "ci_low", "ci_high"}) {
      names.emplace_back(name);
    }
    return names;
  }

  void columns(const std::vector<std::string>& names) {
    for (const std::string& name : swept_) {
      std::string column = name;
      std::replace(column.begin(), column.end(), '-', '_');
      sweptColumns_.push_back(index(names, column));
    }
    firstMetric_ = index(names, kMetricNames.front());
  }

  void add(const std::vector<Cell>& cells, const std::function<void(const Row&)>& emit) {
    const std::string point = cellText(cells[0]);
    if (point != point_) flush(emit);
    if (values_.empty()) {
      point_ = point;
      pointCells_.clear();
      for (const std::size_t c : sweptColumns_) pointCells_.push_back(cellText(cells[c]));
      values_.resize(kMetricNames.size());
    }
    for (std::size_t m = 0; m < kMetricNames.size(); ++m) {
      values_[m].push_back(std::get<double>(cells[firstMetric_ + m]));
    }
  }

  void flush(const std::function<void(const Row&)>& emit) {
    if (values_.empty()) return;
    for (std::size_t m = 0; m < kMetricNames.size(); ++m) {
      const Statistics s = statistics(values_[m]);
      Row row{point_};
      for (const std::string& cell : pointCells_) row.emplace_back(cell);
      row.emplace_back(kMetricNames[m]);
      row.emplace_back(numberText(static_cast<std::int64_t>(values_[m].size())));
      for (const double value : {s.mean, s.sd, s.low, s.high}) {
        row.push_back(std::isnan(value) ? std::nullopt : std::optional(numberText(value)));
      }
      emit(row);
    }
    values_.clear();
  }

 private:
  static std::size_t index(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
  }

  std::vector<std::string> swept_;
  std::vector<std::size_t> sweptColumns_;
  std::size_t firstMetric_ = 0;
  std::string point_;
  std::vector<std::string> pointCells_;
  std::vector<std::vector<double>> values_;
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
  try {
    ResultStore store = ResultStore::openForReading(options.database);
    Summary summary(store.swept());
    const std::vector<std::string> header = summary.header();
    ReportOutput out(options.csvPath);
    if (!out.isOpen()) return reportError(kExitFailed, "cannot create " + options.csvPath);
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
    store.read(
        ResultStore::Query::RunMetrics,
        [&](const std::vector<std::string>& names) { summary.columns(names); },
        [&](const std::vector<Cell>& cells) { summary.add(cells, emit); });
    summary.flush(emit);
    if (!csv) printAligned(out, header, rows);
    if (!out.close()) return reportError(kExitFailed, "cannot write " + out.name());
    return 0;
  } catch (const StoreError& error) {
    return reportError(error);
  }
}

}  // namespace

Subcommand addSummaryCommand(CLI::App& app) {
  auto options = std::make_shared<SummaryOptions>();
  CLI::App* command = app.add_subcommand(
      "summary", "per point, the mean, sd and 95% confidence interval of each run metric");
  command->add_option("db", options->database, "the results database")->required();
  command->add_option("--csv", options->csvPath, "write CSV to this file instead of the table");
  return {command, [options] { return summary(*options); }};
}

}  // namespace quillmere
