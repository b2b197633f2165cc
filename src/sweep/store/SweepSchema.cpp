// The schema's text. Points and metrics are columns of their own, so the sqlite3 shell,
// Python and pandas read a sweep without this program.
#include "sweep/store/SweepSchema.h"

#include <algorithm>
#include <array>
#include <span>

#include "run/ParameterTable.h"
#include "sweep/execute/MetricTable.h"

namespace quillmere {

namespace {

// Builds as text the SQL that creates a sweep's tables and view and that inserts and selects their
// rows. The column lists come from kRunColumns here and from kParameters and kRunMetrics, so a
// definition, its insert and its select keep one column order. Callers bind and read by position
// and rely on that order. Nothing here touches a database: the strings are run elsewhere through
// Statement.
struct ColumnDefinition {
  std::string_view name;
  std::string_view type;
};

// In the order of RunColumn.
constexpr std::array<ColumnDefinition, columnIndex(RunColumn::FirstMetric)> kRunColumns{{
    {"run", "INTEGER PRIMARY KEY"},
    {"point", "INTEGER NOT NULL REFERENCES points(point)"},
    {"replicate", "INTEGER NOT NULL"},
    {"seed", "INTEGER NOT NULL"},
    {"status", "TEXT NOT NULL CHECK (status IN ('done', 'failed'))"},
    {"message", "TEXT"},
    {"seconds", "REAL"},
    {"host", "TEXT"},
}};

// The separator is added only once the list holds text, so an empty range gives an empty string,
// and an empty first item would leave no separator after it.
template <typename Range, typename Text>
std::string joined(const Range& range, Text text, std::string_view separator = ", ") {
  std::string list;
  for (const auto& item : range) {
    if (!list.empty()) list += separator;
    list += text(item);
  }
  return list;
}

std::string runColumnNames() { return fixedRunColumns() + ", " + metricColumns(""); }

// The runs' columns with their point's parameters after the replicate: `parameters`, already
// qualified and joined, stand between the run's identity and the rest.
std::string runColumnsAround(std::string_view alias, const std::string& parameters) {
  // The split falls before the seed: run, point and replicate come first, then the parameters,
  // then seed to host, then the metrics.
  const auto first = kRunColumns.begin() + columnIndex(RunColumn::Seed);
  const auto column = [&](const ColumnDefinition& c) { return qualified(alias, c.name); };
  return joined(std::span(kRunColumns.begin(), first), column) + ", " + parameters + ", " +
         joined(std::span(first, kRunColumns.end()), column) + ", " + metricColumns(alias);
}

// A count of 3 gives "?, ?, ?". A count of 0 would still give one "?", but both callers pass at
// least 1.
std::string placeholders(std::size_t count) {
  std::string text = "?";
  for (std::size_t i = 1; i < count; ++i) text += ", ?";
  return text;
}

}  // namespace

std::vector<std::string> sweepSchema() {
  std::vector<std::string> points;
  for (const Parameter& parameter : kParameters) {
    points.push_back(parameterColumnDefinition(parameter));
  }
  std::vector<std::string> runs;
  for (const ColumnDefinition& column : kRunColumns) {
    runs.push_back(std::string(column.name) + ' ' + std::string(column.type));
  }
  for (const RunMetric& metric : kRunMetrics) runs.push_back(metricColumnDefinition(metric));
  const auto lines = [](const std::vector<std::string>& columns) {
    return joined(
        columns, [](const std::string& column) { return column; }, ",\n  ");
  };
  // Each string is run as one statement, in this order; the index needs runs to exist. The CHECK
  // on id holds the sweep table to one row, the one read elsewhere with WHERE id = 1. Precision
  // and first_replicates may be NULL, and the insert that creates the sweep leaves them out.
  return {
      "CREATE TABLE sweep (\n"
      "  id INTEGER PRIMARY KEY CHECK (id = 1),\n"
      "  format TEXT NOT NULL, sweep_file TEXT NOT NULL, plan_hash TEXT NOT NULL,\n"
      "  version TEXT NOT NULL, started TEXT NOT NULL, swept TEXT NOT NULL,\n"
      "  replicates INTEGER NOT NULL, generations INTEGER NOT NULL,\n"
      "  precision TEXT, first_replicates INTEGER)",
      "CREATE TABLE points (\n  point INTEGER PRIMARY KEY,\n  " + lines(points) + ")",
      "CREATE TABLE runs (\n  " + lines(runs) + ")",
      "CREATE INDEX runs_by_point ON runs (point, replicate)",
      "CREATE TABLE series (run INTEGER NOT NULL, generation INTEGER NOT NULL,\n"
      "  grabber REAL NOT NULL, sharer REAL NOT NULL, punisher REAL NOT NULL,\n"
      "  payoff REAL NOT NULL, PRIMARY KEY (run, generation)) WITHOUT ROWID",
      "CREATE TABLE groups (run INTEGER NOT NULL, generation INTEGER NOT NULL,\n"
      "  grp INTEGER NOT NULL, grabber REAL NOT NULL, sharer REAL NOT NULL,\n"
      "  punisher REAL NOT NULL, mean_payoff REAL NOT NULL,\n"
      "  PRIMARY KEY (run, generation, grp)) WITHOUT ROWID",
      "CREATE VIEW runs_with_parameters AS " + runsWithParametersSelect(),
  };
}

// NOT NULL means that an insert into points has to give every parameter a value.
std::string parameterColumnDefinition(const Parameter& parameter) {
  const char* type = parameter.kind == ParameterKind::Game ? "TEXT"
                     : parameter.isInteger()               ? "INTEGER"
                                                           : "REAL";
  return quoted(parameter.column) + ' ' + type + " NOT NULL";
}

// Nullable, since a failed run has a row but no metrics.
std::string metricColumnDefinition(const RunMetric& metric) {
  return quoted(metric.name) + " REAL";
}

std::string fixedRunColumns() {
  return joined(kRunColumns, [](const ColumnDefinition& c) { return std::string(c.name); });
}

// Both tables have a point column, so each name needs its alias. The inner join leaves out a run
// whose point has no row in points.
std::string runsWithParametersSelect() {
  return "SELECT " + runColumnsAround("r", parameterColumns("p")) +
         " FROM runs r JOIN points p ON p.point = r.point";
}

// A quote inside the name is doubled, as SQL requires: a"b becomes "a""b".
std::string quoted(std::string_view identifier) {
  std::string text = "\"";
  for (const char c : identifier) {
    text += c;
    if (c == '"') text += c;
  }
  return text + '"';
}

// Only the column is quoted: r and seed give r."seed", while an empty alias gives "seed" without a
// dot.
std::string qualified(std::string_view alias, std::string_view column) {
  return (alias.empty() ? std::string() : std::string(alias) + '.') + quoted(column);
}

std::string parameterColumns(std::string_view alias) {
  return joined(kParameters, [&](const Parameter& p) { return qualified(alias, p.column); });
}

std::string metricColumns(std::string_view alias) {
  return joined(kRunMetrics, [&](const RunMetric& m) { return qualified(alias, m.name); });
}

// The first placeholder is the point's number and the parameters follow from index 2, as
// insertPoints binds them.
std::string insertPointSql() {
  return "INSERT INTO points (point, " + parameterColumns("") + ") VALUES (" +
         placeholders(1 + kParameters.size()) + ")";
}

// REPLACE removes an earlier row with the same run number. It acts on runs alone; the run's series
// and groups rows are not touched by it.
std::string insertRunSql() {
  return "INSERT OR REPLACE INTO runs (" + runColumnNames() + ") VALUES (" +
         placeholders(kRunColumns.size() + kRunMetrics.size()) + ")";
}

std::string selectRunsSql() { return "SELECT " + runColumnNames() + " FROM runs"; }

// With parameters a, b, c and only c swept, the order is c, a, b.
std::string selectRunsWithParametersSql(const std::vector<std::string>& swept) {
  std::vector<std::string_view> order;
  for (const std::string& name : swept) {
    // A name that findParameter does not know is passed over.
    if (const Parameter* parameter = findParameter(name)) order.push_back(parameter->column);
  }
  for (const Parameter& parameter : kParameters) {
    if (std::ranges::find(order, parameter.column) == order.end())
      order.push_back(parameter.column);
  }
  const std::string parameters =
      joined(order, [](std::string_view column) { return quoted(column); });
  return "SELECT " + runColumnsAround("", parameters) + " FROM runs_with_parameters ORDER BY run";
}

// No space follows the comma, because sweptNames splits at the comma alone and would keep the
// space in the name.
std::string sweptList(const std::vector<std::string>& names) {
  return joined(
      names, [](const std::string& name) { return name; }, ",");
}

std::vector<std::string> sweptNames(const std::string& list) {
  std::vector<std::string> names;
  for (std::size_t start = 0; start < list.size();) {
    // After the last comma find gives npos, which min cuts to the list's size. For "a,b" the ends
    // are 1 and 3; start then becomes 4 and the loop stops. An empty list never enters it.
    const std::size_t end = std::min(list.find(',', start), list.size());
    names.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

}  // namespace quillmere
