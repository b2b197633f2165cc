// One row per point and metric (tidy): the swept values, then the statistics that fit the
// metric's kind (see MetricStatistics); --metric and --where narrow it.
#include "sweep/commands/SummaryCommand.h"

#include <memory>

#include "analysis/MetricStatistics.h"
#include "sweep/execute/WarmUpCheck.h"
#include "sweep/plan/NumberText.h"
#include "sweep/plan/SweepFile.h"
#include "sweep/report/CellText.h"
#include "sweep/report/PointFilter.h"
#include "sweep/report/ReportRequest.h"
#include "sweep/report/RequestError.h"
#include "sweep/report/TableOutput.h"

namespace quillmere {

namespace {

// Streams the done runs of a database into one row of statistics per point and metric.
// readDoneRuns hands over the runs one by one, the filter drops those of unwanted points, and
// Summary gathers values until the point number changes, then writes that point's rows. This
// relies on a point's runs arriving together, and on a last flush after the reading, without which
// the final point would be missing.
struct SummaryOptions {
  std::string database;
  std::string csvPath;
  std::vector<std::string> metrics;
  std::vector<std::string> where;
};

std::string optionalText(const std::optional<double>& value) {
  return value ? numberText(*value) : "";
}

// Empty both for an interval that was not cut and for no interval at all; the ci_low and ci_high
// cells tell the two apart, being empty only in the second case.
std::string cutText(const std::optional<Interval>& interval) {
  if (!interval || !(interval->cutLow || interval->cutHigh)) return "";
  if (interval->cutLow && interval->cutHigh) return "both";
  return interval->cutLow ? "low" : "high";
}

// Collects one point's replicates at a time, in the database's order.
class Summary {
 public:
  // values_ is sized from the member metrics_, not from the moved-from parameter. That works
  // because members are initialised in the order of their declaration, so metrics_ must stay
  // declared before values_.
  Summary(std::vector<const Parameter*> swept, std::vector<const RunMetric*> metrics,
          std::int32_t windowFrom)
      : swept_(std::move(swept)),
        metrics_(std::move(metrics)),
        windowFrom_(windowFrom),
        values_(metrics_.size()) {}

  // The order must match the row built in flush: the point, the swept values, then 14 fixed
  // columns.
  std::vector<std::string> header() const {
    std::vector<std::string> names{"point"};
    for (const Parameter* parameter : swept_) names.emplace_back(parameter->column);
    for (const char* name : {"metric", "n", "missing", "mean", "sd", "q1", "median", "q3", "count",
                             "share", "ci_low", "ci_high", "cut", "warmup_late"}) {
      names.emplace_back(name);
    }
    return names;
  }

  void add(const ResultStore::DoneRun& run, TableOutput& table) {
    // Runs of points 3, 3, 4 write the rows of point 3 when the third run arrives. A point whose
    // runs came in two stretches would get two sets of rows.
    if (gathering_ && run.point != point_) flush(table);
    // A flag marks the start because point_ begins at 0, which cannot be told from a point
    // numbered 0.
    if (!gathering_) {
      gathering_ = true;
      point_ = run.point;
      pointCells_.clear();
      lateWarmUps_ = 0;
      // The swept values are taken from the point's first run only, as its replicates share them.
      for (const Parameter* parameter : swept_) {
        pointCells_.push_back(cellText(run.parameters[parameterIndex(*parameter)]));
      }
    }
    for (std::size_t m = 0; m < metrics_.size(); ++m) {
      values_[m].push_back(run.metrics[metricIndex(*metrics_[m])]);
    }
    // Counted once per run, outside the metric loop, so the rows of a point show the same number
    // whatever the metric.
    lateWarmUps_ += warmUpOutlastsWindowStart(run.metrics, windowFrom_);
  }

  void flush(TableOutput& table) {
    // With no done runs, or none that the filter keeps, the final flush adds nothing and the
    // output has only its header.
    if (!gathering_) return;
    for (std::size_t m = 0; m < metrics_.size(); ++m) {
      const MetricStatistics s =
          metricStatistics(metrics_[m]->kind, metrics_[m]->bounds, values_[m]);
      std::vector<std::string> row{numberText(point_)};
      row.insert(row.end(), pointCells_.begin(), pointCells_.end());
      row.emplace_back(metrics_[m]->name);
      row.push_back(numberText(static_cast<std::int64_t>(s.n)));
      row.push_back(numberText(static_cast<std::int64_t>(s.missing)));
      // A statistic that does not fit the metric's kind is absent and becomes an empty cell, which
      // keeps the later columns in place.
      for (const auto& value : {s.mean, s.sd, s.lowerQuartile, s.median, s.upperQuartile}) {
        row.push_back(optionalText(value));
      }
      row.push_back(s.count ? numberText(static_cast<std::int64_t>(*s.count)) : "");
      row.push_back(optionalText(s.share));
      row.push_back(s.interval ? numberText(s.interval->low) : "");
      row.push_back(s.interval ? numberText(s.interval->high) : "");
      row.push_back(cutText(s.interval));
      row.push_back(numberText(lateWarmUps_));
      table.add(row);
      // add only appends, so values left here would count towards the next point. The late
      // warm-ups and the point's cells are reset in add instead, because the other metrics of this
      // point still need them.
      values_[m].clear();
    }
    gathering_ = false;
  }

 private:
  std::vector<const Parameter*> swept_;
  std::vector<const RunMetric*> metrics_;
  std::int32_t windowFrom_;
  bool gathering_ = false;
  std::int64_t lateWarmUps_ = 0;  // of the point's runs
  std::int64_t point_ = 0;
  std::vector<std::string> pointCells_;
  std::vector<std::vector<MetricValue>> values_;  // per chosen metric, a value per run
};

int summary(const SummaryOptions& options) {
  if (const int refused = refuseDatabaseAsOutput("--csv", options.csvPath, options.database)) {
    return refused;
  }
  try {
    ResultStore store = ResultStore::openForReading(options.database);
    const SweepPlan plan = parseSweepFile(store.status().sweepFile, options.database);
    Summary summary(sweptParameters(store, options.database), chosenMetrics(options.metrics),
                    plan.record.windowFrom);
    // Built before the output is opened, so a --where that is refused leaves an existing CSV
    // untouched.
    const PointFilter filter(options.where, store.points());
    ReportOutput out(options.csvPath);
    if (!out.isOpen()) return reportError(kExitFailed, out.error());
    TableOutput table(out,
                      options.csvPath.empty() ? TableOutput::Form::Aligned : TableOutput::Form::Csv,
                      summary.header());
    store.readDoneRuns([&](const ResultStore::DoneRun& run) {
      if (filter.keeps(run.parameters)) summary.add(run, table);
    });
    summary.flush(table);
    table.finish();
    if (!out.close()) return reportError(kExitFailed, out.error());
    return 0;
  } catch (const StoreError& error) {
    return reportError(error);
  } catch (const RequestError& error) {
    return reportError(kExitBadInput, error.what());
  } catch (const SweepFileError& error) {
    return reportError(kExitBadInput, error.what());
  }
}

}  // namespace

Subcommand addSummaryCommand(CLI::App& app) {
  auto options = std::make_shared<SummaryOptions>();
  CLI::App* command = app.add_subcommand(
      "summary",
      "per point and run metric, the statistics that fit it: mean, sd, quartiles and the 95% "
      "t interval; or the count and share of runs with the Wilson interval; and per point the "
      "runs whose warm-up outlasts the record window's start (warmup_late)");
  command->add_option("db", options->database, "the results database")->required();
  command
      ->add_option("--metric", options->metrics,
                   "only these run metrics, comma-separated ('-' may stand for '_')")
      ;
  // take_all keeps the values of repeated options, and without extra arguments each --where takes
  // exactly one. In `--where KEY=1 results.db` the database name thus stays free for the
  // positional argument.
  command
      ->add_option("--where", options->where,
                   "only points with KEY=V1[,V2...] (repeatable for other keys)")
      ->take_all()
      ->allow_extra_args(false);
  command->add_option("--csv", options->csvPath,
                      "write CSV to this file instead of the table; an existing file is replaced")
      ->check(nonEmpty());
  return {command, [options] { return summary(*options); }};
}

}  // namespace quillmere
