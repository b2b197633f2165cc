// Points that agree on every parameter but --by form a set, in the order of their first
// point; each point of a set after its first is compared with the first (see PointComparison).
#include "sweep/commands/CompareCommand.h"

#include <map>
#include <memory>

#include "sweep/plan/NumberText.h"
#include "sweep/report/CellText.h"
#include "sweep/report/PointComparison.h"
#include "sweep/report/PointFilter.h"
#include "sweep/report/ReportRequest.h"
#include "sweep/report/RequestError.h"
#include "sweep/report/TableOutput.h"

namespace quillmere {

namespace {

// Compares the points of a sweep along one parameter. The request is first resolved against the
// database: the swept parameters, the one named by --by, the metrics and the --where filter.
// pointSets then groups the kept points, and a Comparison collects their runs' values in gather
// and turns them into table rows in write. gather must come first, since write reads the lists it
// fills.
struct CompareOptions {
  std::string database;
  std::vector<std::string> metrics;
  std::string by;
  std::vector<std::string> where;
  std::string csvPath;
};

// There is no default case, so a compiler can warn when a new method has no name here; the return
// after the switch covers values outside the enumeration.
const char* methodName(ComparisonMethod method) {
  switch (method) {
    case ComparisonMethod::Welch:
      return "welch";
    case ComparisonMethod::Paired:
      return "paired";
    case ComparisonMethod::NewcombeFisher:
      return "newcombe-fisher";
  }
  return "";
}

// A value the comparison did not give becomes an empty cell, not a 0 that would read as a result.
std::string optionalText(const std::optional<double>& value) {
  return value ? numberText(*value) : "";
}

// The swept parameter the points are compared along; it must be swept.
const Parameter& byParameter(const std::string& name, const std::vector<const Parameter*>& swept) {
  // Built up during the search, so that when nothing matches it already lists every swept
  // parameter for the error message.
  std::string sweptList;
  for (const Parameter* parameter : swept) {
    // Either the name or the column matches. The result refers to the object `swept` points to,
    // not a copy, which Comparison relies on when it compares addresses.
    if (parameter->name == name || parameter->column == name) return *parameter;
    sweptList += (sweptList.empty() ? "" : ", ") + std::string(parameter->column);
  }
  throw RequestError("--by: '" + name + "' is not a swept parameter (" +
                     (sweptList.empty() ? "the sweep sweeps none" : "swept: " + sweptList) + ")");
}

// The kept points grouped by their values of every parameter but `by`, each group in point
// order, the groups in the order of their first points; groups of one point are left out.
std::vector<std::vector<const ResultStore::Point*>> pointSets(
    const std::vector<ResultStore::Point>& points, const PointFilter& filter, std::size_t by) {
  std::vector<std::vector<const ResultStore::Point*>> sets;
  std::map<std::vector<Cell>, std::size_t> setOf;
  for (const ResultStore::Point& point : points) {
    if (!filter.keeps(point.parameters)) continue;
    std::vector<Cell> others = point.parameters;
    // Blanking the compared value gives points that differ in it alone the same key: with `by` 1,
    // the points (1, 0.1) and (1, 0.2) both become (1, empty).
    others[by] = std::monostate{};
    // A known key keeps its index. A new one gets sets.size(), which is the position of the set
    // that the next line appends.
    const auto [place, added] = setOf.try_emplace(others, sets.size());
    if (added) sets.emplace_back();
    // The address of an element of `points`: that vector must outlive the sets and must not grow
    // meanwhile.
    sets[place->second].push_back(&point);
  }
  // Done only after the loop, because removing a set earlier would shift the positions held in
  // setOf. The order of the remaining sets is kept.
  std::erase_if(sets, [](const auto& set) { return set.size() < 2; });
  return sets;
}

// The layout of a report row and the values behind it. header and write must produce their columns
// in the same order and number, since a row carries no names. The parameter passed as `by` is held
// by reference and must outlive the object.
class Comparison {
 public:
  Comparison(std::vector<const Parameter*> swept, const Parameter& by,
             std::vector<const RunMetric*> metrics)
      : by_(by), metrics_(std::move(metrics)) {
    for (const Parameter* parameter : swept) {
      // Compared by address, so `by` has to be the very object in `swept`; an equal copy would
      // stay among the other columns.
      if (parameter != &by) others_.push_back(parameter);
    }
  }

  std::vector<std::string> header() const {
    std::vector<std::string> names;
    for (const Parameter* parameter : others_) names.emplace_back(parameter->column);
    names.emplace_back(by_.column);
    names.push_back(std::string(by_.column) + "_ref");
    for (const char* name : {"metric", "test", "n", "n_ref", "estimate", "estimate_ref",
                             "difference", "ci_low", "ci_high", "t", "df", "p"}) {
      names.emplace_back(name);
    }
    return names;
  }

  // The done runs' values of the chosen metrics at the points of the sets.
  void gather(ResultStore& store, const std::vector<std::vector<const ResultStore::Point*>>& sets) {
    for (const auto& set : sets) {
      for (const ResultStore::Point* point : set) {
        // Gives each point of a set one list per metric, so that write can index by metric even
        // for a point without a done run.
        runs_[point->point].resize(metrics_.size());
      }
    }
    store.readDoneRuns([&](const ResultStore::DoneRun& run) {
      const auto found = runs_.find(run.point);
      // The entries made above act as the filter: runs of points that --where dropped, or that
      // ended up alone, are skipped.
      if (found == runs_.end()) return;
      for (std::size_t m = 0; m < metrics_.size(); ++m) {
        // `m` is the metric's place among the chosen ones, metricIndex its place in the stored
        // run; the two can differ. Replicate and seed stay with the value because pairing goes by
        // them.
        found->second[m].push_back(
            {run.replicate, run.seed, run.metrics[metricIndex(*metrics_[m])]});
      }
    });
  }

  // Returns whether any comparison was paired.
  bool write(const std::vector<std::vector<const ResultStore::Point*>>& sets, TableOutput& table) {
    bool paired = false;
    const std::size_t by = parameterIndex(by_);
    for (const auto& set : sets) {
      // The reference is the set's first point in point order, whatever its value. A set of three
      // points with two metrics gives four rows: two points against the first, twice each.
      const ResultStore::Point& reference = *set.front();
      for (std::size_t i = 1; i < set.size(); ++i) {
        const ResultStore::Point& point = *set[i];
        for (std::size_t m = 0; m < metrics_.size(); ++m) {
          // operator[] would insert an empty entry for an unknown point, and [m] would then be out
          // of range; gather has made an entry for every point of these sets.
          const PointComparison c =
              comparePoints(*metrics_[m], runs_[point.point][m], runs_[reference.point][m]);
          paired = paired || c.method == ComparisonMethod::Paired;
          std::vector<std::string> row;
          for (const Parameter* parameter : others_) {
            // Both points agree on these parameters, or they would not share a set, so one column
            // each is enough.
            row.push_back(cellText(point.parameters[parameterIndex(*parameter)]));
          }
          row.push_back(cellText(point.parameters[by]));
          row.push_back(cellText(reference.parameters[by]));
          row.emplace_back(metrics_[m]->name);
          row.emplace_back(methodName(c.method));
          row.push_back(numberText(static_cast<std::int64_t>(c.n)));
          row.push_back(numberText(static_cast<std::int64_t>(c.referenceN)));
          for (const auto& value : {c.estimate, c.referenceEstimate, c.difference}) {
            row.push_back(optionalText(value));
          }
          // Without an interval both ends stay as empty cells, so that the later columns do not
          // move.
          row.push_back(c.interval ? numberText(c.interval->low) : "");
          row.push_back(c.interval ? numberText(c.interval->high) : "");
          for (const auto& value : {c.t, c.degrees, c.p}) row.push_back(optionalText(value));
          table.add(row);
        }
      }
    }
    return paired;
  }

 private:
  const Parameter& by_;
  std::vector<const Parameter*> others_;  // swept, in file order
  std::vector<const RunMetric*> metrics_;
  std::map<std::int64_t, std::vector<std::vector<ReplicateValue>>> runs_;  // point, metric
};

int compare(const CompareOptions& options) {
  // Comes before anything is opened, because writing the CSV over the database would destroy the
  // results being read.
  if (const int refused = refuseDatabaseAsOutput("--csv", options.csvPath, options.database)) {
    return refused;
  }
  try {
    ResultStore store = ResultStore::openForReading(options.database);
    const std::vector<const Parameter*> swept = sweptParameters(store, options.database);
    const Parameter& by = byParameter(options.by, swept);
    Comparison comparison(swept, by, chosenMetrics(options.metrics));
    const std::vector<ResultStore::Point> points = store.points();
    const PointFilter filter(options.where, points);
    const auto sets = pointSets(points, filter, parameterIndex(by));
    // Reported as a bad request, not as an empty table; the message mentions --where only if it
    // was given, as the filter may be the cause.
    if (sets.empty()) {
      throw RequestError("--by " + std::string(by.column) + ": no two points" +
                         (options.where.empty() ? "" : " kept by --where") + " differ in " +
                         std::string(by.column) + " alone");
    }
    comparison.gather(store, sets);
    // Opened only once the request is checked and the runs are read, so that an error in either
    // leaves an existing CSV file as it was.
    ReportOutput out(options.csvPath);
    if (!out.isOpen()) return reportError(kExitFailed, out.error());
    const bool csv = !options.csvPath.empty();
    TableOutput table(out, csv ? TableOutput::Form::Csv : TableOutput::Form::Aligned,
                      comparison.header());
    const bool paired = comparison.write(sets, table);
    table.finish();
    // The note belongs to the table for reading only; in a CSV file it would be taken for another
    // row.
    if (paired && !csv) {
      out.write(
          "\npaired: replicate r of both points shares its seed (common random numbers); the t "
          "test is on the differences, replicate by replicate\n");
    }
    // The writes above are not checked one by one, so the result of closing decides whether the
    // report counts as written.
    if (!out.close()) return reportError(kExitFailed, out.error());
    return 0;
  } catch (const StoreError& error) {
    return reportError(error);
  } catch (const RequestError& error) {
    return reportError(kExitBadInput, error.what());
  }
}

}  // namespace

Subcommand addCompareCommand(CLI::App& app) {
  // Filled by the parser later on; the copy of the pointer in the returned callback keeps the
  // options alive until then.
  auto options = std::make_shared<CompareOptions>();
  CLI::App* command = app.add_subcommand(
      "compare",
      "each value of a swept parameter against its first, among points that differ in it "
      "alone: the difference with its 95% interval (Welch's or the paired t; for shares of "
      "runs Newcombe's interval and Fisher's exact p)");
  command->add_option("db", options->database, "the results database")->required();
  command
      ->add_option("--metric", options->metrics,
                   "the run metrics, comma-separated ('-' may stand for '_')")
      
      ->required();
  command->add_option("--by", options->by, "the swept parameter whose values are compared")
      ->required();
  // take_all gathers the values of repeated --where options, while allow_extra_args(false) limits
  // each occurrence to one argument, so that it does not swallow the words after it.
  command
      ->add_option("--where", options->where,
                   "only points with KEY=V1[,V2...] (repeatable for other keys)")
      ->take_all()
      ->allow_extra_args(false);
  command->add_option("--csv", options->csvPath,
                      "write CSV to this file instead of the table; an existing file is replaced")
      ->check(nonEmpty());
  return {command, [options] { return compare(*options); }};
}

}  // namespace quillmere
