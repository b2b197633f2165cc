// The plots' SQL. A selection becomes `p."column" = ?` terms on the points table, aliased
// p, with the runs table as r and the series table as s.
#include "sweep/store/PlotQuery.h"

#include "sweep/store/Statement.h"
#include "sweep/store/SweepFormat.h"
#include "sweep/store/SweepSchema.h"

namespace quillmere {

namespace {

std::string condition(const PlotQuery::Selection& selection) {
  std::string text = "1";
  for (const auto& [parameter, value] : selection) {
    text += " AND " + qualified("p", parameter->column) + " = ?";
  }
  return text;
}

void bind(Statement& statement, const PlotQuery::Selection& selection) {
  int index = 1;
  for (const auto& [parameter, value] : selection) statement.bind(index++, value);
}

}  // namespace

PlotQuery::PlotQuery(const std::string& path) : db_(openSweepForReading(path)) {}

PlotQuery::~PlotQuery() = default;

std::vector<std::string> PlotQuery::swept() const {
  Statement sweep(*db_, "SELECT swept FROM sweep WHERE id = 1");
  sweep.step();
  return sweptNames(sweep.text(0));
}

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
  Statement distinct(*db_, "SELECT DISTINCT " + qualified("p", parameter.column) +
                               " FROM points p WHERE " + condition(selection) + " ORDER BY 1");
  bind(distinct, selection);
  std::vector<Cell> values;
  while (distinct.step()) values.push_back(distinct.cell(0));
  return values;
}

std::vector<PlotQuery::PointMean> PlotQuery::means(const Parameter& x, const Parameter& y,
                                                   const RunMetric& metric,
                                                   const Selection& selection) const {
  // True for a value that is neither NULL nor infinite (SQLite keeps no NaN).
  const std::string finite = "abs(" + qualified("r", metric.name) + ") <= 1.7976931348623157e308";
  Statement cells(*db_, "SELECT " + qualified("p", x.column) + ", " + qualified("p", y.column) +
                            ", COUNT(*) FILTER (WHERE " + finite + "), AVG(" +
                            qualified("r", metric.name) + ") FILTER (WHERE " + finite +
                            "), COUNT(*) FILTER (WHERE (" + finite +
                            ") IS NOT 1) FROM points p JOIN runs r ON r.point = p.point AND "
                            "r.status = 'done' WHERE " +
                            condition(selection) + " GROUP BY p.point");
  bind(cells, selection);
  std::vector<PointMean> means;
  while (cells.step()) {
    means.push_back(
        {cells.cell(0), cells.cell(1), cells.integer(2), cells.real(3), cells.integer(4)});
  }
  return means;
}

std::vector<PlotQuery::PointValues> PlotQuery::pointsWithDoneRuns(
    const std::vector<const Parameter*>& parameters, const Selection& selection) const {
  std::string columns;
  for (const Parameter* parameter : parameters) {
    columns += ", " + qualified("p", parameter->column);
  }
  Statement rows(*db_, "SELECT p.point" + columns +
                           " FROM points p WHERE p.point IN (SELECT point FROM runs WHERE "
                           "status = 'done') AND " +
                           condition(selection) + " ORDER BY p.point");
  bind(rows, selection);
  std::vector<PointValues> points;
  while (rows.step()) {
    PointValues& point = points.emplace_back(PointValues{rows.integer(0), {}});
    for (std::size_t i = 0; i < parameters.size(); ++i) {
      point.values.push_back(rows.cell(static_cast<int>(i) + 1));
    }
  }
  return points;
}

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

std::vector<std::array<MetricValue, 3>> PlotQuery::metricsOfDoneRuns(
    const std::array<const RunMetric*, 3>& metrics, const Selection& selection) const {
  Statement rows(*db_, "SELECT " + qualified("r", metrics[0]->name) + ", " +
                           qualified("r", metrics[1]->name) + ", " +
                           qualified("r", metrics[2]->name) +
                           " FROM runs r JOIN points p ON p.point = r.point "
                           "WHERE r.status = 'done' AND " +
                           condition(selection) + " ORDER BY r.run");
  bind(rows, selection);
  std::vector<std::array<MetricValue, 3>> values;
  while (rows.step()) {
    values.push_back({rows.optionalReal(0), rows.optionalReal(1), rows.optionalReal(2)});
  }
  return values;
}

}  // namespace quillmere
