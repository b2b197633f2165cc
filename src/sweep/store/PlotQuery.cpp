// The plots' SQL. A selection becomes `p."column" IN (?, ...)` terms on the points table,
// aliased p, with the runs table as r and the series table as s.
#include "sweep/store/PlotQuery.h"

#include "sweep/store/Statement.h"
#include "sweep/store/SweepFormat.h"
#include "sweep/store/SweepSchema.h"

namespace quillmere {

namespace {

// Builds the WHERE terms with one placeholder per value. The leading 1 is always true, so an empty
// selection keeps every point and each term can start with AND. Two values of a and one of b give
// `1 AND p."a" IN (?, ?) AND p."b" IN (?)`. Each parameter needs at least one value.
std::string condition(const PlotQuery::Selection& selection) {
  std::string text = "1";
  for (const auto& [parameter, values] : selection) {
    text += " AND " + qualified("p", parameter->column) + " IN (?";
    for (std::size_t i = 1; i < values.size(); ++i) text += ", ?";
    text += ')';
  }
  return text;
}

// Walks the selection in the same order as condition() and numbers straight through: with two
// values of a and one of b, a takes 1 and 2 and b takes 3. Counting starts at 1, so no other
// placeholder may stand before the condition in the SQL.
void bind(Statement& statement, const PlotQuery::Selection& selection) {
  int index = 1;
  for (const auto& [parameter, values] : selection) {
    for (const ParameterValue& value : values) statement.bind(index++, value);
  }
}

}  // namespace

PlotQuery::PlotQuery(const std::string& path) : db_(openSweepForReading(path)) {}

PlotQuery::~PlotQuery() = default;

std::vector<std::string> PlotQuery::swept() const {
  Statement sweep(*db_, "SELECT swept FROM sweep WHERE id = 1");
  sweep.step();
  return sweptNames(sweep.text(0));
}

std::string PlotQuery::sweepFile() const {
  Statement sweep(*db_, "SELECT sweep_file FROM sweep WHERE id = 1");
  sweep.step();
  return sweep.text(0);
}

std::int32_t PlotQuery::generations() const {
  Statement sweep(*db_, "SELECT generations FROM sweep WHERE id = 1");
  sweep.step();
  return static_cast<std::int32_t>(sweep.integer(0));
}

// The join is there for the condition, whose columns are those of p.
std::int64_t PlotQuery::doneRuns(const Selection& selection) const {
  Statement count(*db_,
                  "SELECT COUNT(*) FROM runs r JOIN points p ON p.point = r.point "
                  "WHERE r.status = 'done' AND " +
                      condition(selection));
  bind(count, selection);
  count.step();
  return count.integer(0);
}

std::vector<Cell> PlotQuery::values(const Parameter& parameter, const Selection& selection) const {
  // In ORDER BY, 1 means the first result column, so other kinds sort by value. Games sort by the
  // first point that has them: points 0 to 2 with games B, A, B give B, A.
  const std::string order = parameter.kind == ParameterKind::Game ? "MIN(p.point)" : "1";
  Statement distinct(*db_, "SELECT " + qualified("p", parameter.column) + " FROM points p WHERE " +
                               condition(selection) + " GROUP BY 1 ORDER BY " + order);
  bind(distinct, selection);
  std::vector<Cell> values;
  while (distinct.step()) values.push_back(distinct.cell(0));
  return values;
}

std::vector<PlotQuery::PointValues> PlotQuery::points(
    const std::vector<const Parameter*>& parameters, const Selection& selection) const {
  // Here 1 is a condition that is always true, not a column number.
  return pointRows(parameters, selection, "1");
}

std::vector<PlotQuery::PointValues> PlotQuery::pointsWithDoneRuns(
    const std::vector<const Parameter*>& parameters, const Selection& selection) const {
  // A subquery instead of a join keeps a point with several done runs to a single row.
  return pointRows(parameters, selection,
                   "p.point IN (SELECT point FROM runs WHERE status = 'done')");
}

// `which` is SQL text of this file, never a value.
std::vector<PlotQuery::PointValues> PlotQuery::pointRows(
    const std::vector<const Parameter*>& parameters, const Selection& selection,
    const std::string& which) const {
  std::string columns;
  for (const Parameter* parameter : parameters) {
    columns += ", " + qualified("p", parameter->column);
  }
  Statement rows(*db_, "SELECT p.point" + columns + " FROM points p WHERE " + which + " AND " +
                           condition(selection) + " ORDER BY p.point");
  bind(rows, selection);
  std::vector<PointValues> points;
  while (rows.step()) {
    PointValues& point = points.emplace_back(PointValues{rows.integer(0), {}});
    for (std::size_t i = 0; i < parameters.size(); ++i) {
      // Column 0 is the point, so parameter i is in column i + 1.
      point.values.push_back(rows.cell(static_cast<int>(i) + 1));
    }
  }
  return points;
}

// Hands over each row as it is read and collects nothing. The shares are a temporary, so `take`
// must copy what it keeps.
void PlotQuery::readSeries(const Selection& selection,
                           const std::function<void(const SeriesShares&)>& take) const {
  Statement rows(*db_,
                 "SELECT r.point, s.run, s.generation, s.grabber, s.sharer, s.punisher "
                 "FROM series s JOIN runs r ON r.run = s.run JOIN points p ON p.point = r.point "
                 "WHERE r.status = 'done' AND " +
                     condition(selection) + " ORDER BY s.run, s.generation");
  bind(rows, selection);
  while (rows.step()) {
    take({rows.integer(0), rows.integer(1), static_cast<std::int32_t>(rows.integer(2)),
          rows.real(3), rows.real(4), rows.real(5)});
  }
}

std::vector<PlotQuery::RunMetrics> PlotQuery::metricsOfDoneRuns(
    const std::vector<const RunMetric*>& metrics, const Selection& selection) const {
  std::string columns;
  for (const RunMetric* metric : metrics) columns += ", " + qualified("r", metric->name);
  Statement rows(*db_, "SELECT r.point, r.run" + columns +
                           " FROM runs r JOIN points p ON p.point = r.point "
                           "WHERE r.status = 'done' AND " +
                           condition(selection) + " ORDER BY r.run");
  bind(rows, selection);
  std::vector<RunMetrics> runs;
  while (rows.step()) {
    RunMetrics& run = runs.emplace_back(RunMetrics{rows.integer(0), rows.integer(1), {}});
    for (std::size_t i = 0; i < metrics.size(); ++i) {
      // Columns 0 and 1 are point and run, so metric m is in column m + 2. A NULL still takes its
      // place, which keeps the values in step with `metrics`.
      run.values.push_back(rows.optionalReal(static_cast<int>(i) + 2));
    }
  }
  return runs;
}

}  // namespace quillmere
