/*
 * Compares the columns of the file's points and runs tables with kParameters and kRunMetrics, and
 * makes up the difference for one connection or in the file. Both ways start from
 * missingColumns(), which asks the schema `main` and so sees the file's own tables whatever
 * temporary views exist. showMissingColumns() lays views over those tables; addMissingColumns()
 * drops such views before it alters the tables. Both take a parameter's value from
 * defaultLiteral(), so an old run reads the same before and after its column is added.
 */
#include "sweep/store/NewerColumns.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <string>
#include <vector>

#include "run/ParameterTable.h"
#include "sweep/execute/MetricTable.h"
#include "sweep/store/Statement.h"
#include "sweep/store/StoreError.h"
#include "sweep/store/SweepSchema.h"

namespace quillmere {

namespace {

// The row's default as an SQL literal: a number exactly, a text quoted.
std::string defaultLiteral(const Parameter& parameter) {
  return std::visit(
      [](const auto& value) -> std::string {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, std::string>) {
          std::string text = "'";
          // A quote inside the text is doubled, as SQL wants it: it's becomes 'it''s'.
          for (const char c : value) text += c == '\'' ? std::string("''") : std::string(1, c);
          return text + "'";
        } else if constexpr (std::is_same_v<T, double>) {
          char digits[32];
          const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
          std::string text(digits, end);
          // to_chars gives the shortest digits that read back as the same double, so 2.0 comes out
          // as "2", which SQL would take for an integer; ".0" keeps it a real. A form such as
          // "1e-05" is a real already.
          return text.find_first_of(".en") == std::string::npos ? text + ".0" : text;
        } else {
          return std::to_string(value);
        }
      },
      parameter.valueIn(defaultRunParameters()));
}

std::set<std::string> columnsOf(const Connection& db, const char* table) {
  std::set<std::string> columns;
  Statement info(db, std::string("SELECT name FROM pragma_table_info('") + table + "', 'main')");
  while (info.step()) columns.insert(info.text(0));
  return columns;
}

// Holds pointers into kParameters and kRunMetrics. lacks() compares addresses, so it must be given
// the table's own element, not a copy.
struct MissingColumns {
  std::vector<const Parameter*> parameters;
  std::vector<const RunMetric*> metrics;

  bool empty() const { return parameters.empty() && metrics.empty(); }
  bool lacks(const Parameter& p) const { return std::ranges::count(parameters, &p) > 0; }
  bool lacks(const RunMetric& m) const { return std::ranges::count(metrics, &m) > 0; }
};

MissingColumns missingColumns(const Connection& db) {
  MissingColumns missing;
  const std::set<std::string> points = columnsOf(db, "points");
  for (const Parameter& parameter : kParameters) {
    if (!points.contains(std::string(parameter.column))) missing.parameters.push_back(&parameter);
  }
  const std::set<std::string> runs = columnsOf(db, "runs");
  for (const RunMetric& metric : kRunMetrics) {
    if (!runs.contains(std::string(metric.name))) missing.metrics.push_back(&metric);
  }
  return missing;
}

// Lists the columns in the order of kParameters, whatever their order in the file. With b missing
// at default 2.0, the list goes: point, a, 2.0 AS b. The prefix `main.` keeps the temporary view
// `points` from selecting from itself.
std::string pointsSelect(const MissingColumns& missing) {
  std::string columns = "point";
  for (const Parameter& parameter : kParameters) {
    columns += ", ";
    if (missing.lacks(parameter)) columns += defaultLiteral(parameter) + " AS ";
    columns += quoted(parameter.column);
  }
  return "SELECT " + columns + " FROM main.points";
}

std::string runsSelect(const MissingColumns& missing) {
  std::string columns = fixedRunColumns();
  for (const RunMetric& metric : kRunMetrics) {
    columns += ", ";
    if (missing.lacks(metric)) columns += "NULL AS ";
    columns += quoted(metric.name);
  }
  return "SELECT " + columns + " FROM main.runs";
}

// Its runs may have run a model this program cannot tell apart.
void refuseUnknownParameters(const Connection& db) {
  for (const std::string& column : columnsOf(db, "points")) {
    if (column != "point" && !findParameter(column)) {
      throw StoreError(StoreError::Kind::Refused,
                       db.path() + " holds the parameter '" + column +
                           "', which this program does not know; read it with the version "
                           "that wrote it, or a newer one");
    }
  }
}

}  // namespace

// The refusal comes before the early return, so an unknown parameter is refused even where no
// column is missing. Call this once per connection: the views are made without IF NOT EXISTS, and
// missingColumns() still reports the columns afterwards.
void showMissingColumns(const Connection& db) {
  refuseUnknownParameters(db);
  const MissingColumns missing = missingColumns(db);
  if (missing.empty()) return;
  Statement(db, "CREATE TEMP VIEW points AS " + pointsSelect(missing)).run();
  Statement(db, "CREATE TEMP VIEW runs AS " + runsSelect(missing)).run();
  // Its tables are the temporary views above, which a name without a schema finds first.
  Statement(db, "CREATE TEMP VIEW runs_with_parameters AS " + runsWithParametersSelect()).run();
}

void addMissingColumns(const Connection& db) {
  const MissingColumns missing = missingColumns(db);
  if (missing.empty()) return;
  Statement(db, "BEGIN IMMEDIATE").run();
  try {
    // These exist only if showMissingColumns() ran on this connection, hence IF EXISTS. Left in
    // place, they would shadow the altered tables and go on giving the fixed default instead of
    // the values stored from now on.
    for (const char* view : {"runs_with_parameters", "runs", "points"}) {
      Statement(db, std::string("DROP VIEW IF EXISTS temp.") + view).run();
    }
    for (const Parameter* parameter : missing.parameters) {
      Statement(db, "ALTER TABLE main.points ADD COLUMN " + parameterColumnDefinition(*parameter) +
                        " DEFAULT " + defaultLiteral(*parameter))
          .run();
    }
    for (const RunMetric* metric : missing.metrics) {
      // No default is added here, so rows already in the table read as NULL, which is how a metric
      // that was not computed is told.
      Statement(db, "ALTER TABLE main.runs ADD COLUMN " + metricColumnDefinition(*metric)).run();
    }
    Statement(db, "DROP VIEW main.runs_with_parameters").run();
    Statement(db, "CREATE VIEW main.runs_with_parameters AS " + runsWithParametersSelect()).run();
    Statement(db, "COMMIT").run();
  } catch (...) {
    // SQLite's schema changes belong to the transaction, so this also undoes the dropped views and
    // the columns already added.
    db.rollback();
    throw;
  }
}

}  // namespace quillmere
