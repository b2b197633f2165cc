/*
 * Finds the rows of kParameters that have no column in the file's points table and supplies them
 * at their defaults, as temporary views for one connection or as real columns in the file.
 * missingParameterColumns() decides for both, and asks the schema `main`, so a view made earlier
 * does not hide that a column is still missing. When none is, neither way changes anything.
 */
#include "sweep/store/ParameterColumns.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <string>

#include "sweep/store/Statement.h"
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
          for (const char c : value) text += c == '\'' ? std::string("''") : std::string(1, c);
          return text + "'";
        } else if constexpr (std::is_same_v<T, double>) {
          char digits[32];
          const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
          std::string text(digits, end);
          // Without a point or exponent SQL would read an integer: 3.0 is written "3" by to_chars
          // and becomes "3.0" here.
          return text.find_first_of(".en") == std::string::npos ? text + ".0" : text;
        } else {
          return std::to_string(value);
        }
      },
      parameter.valueIn(defaultRunParameters()));
}

std::set<std::string> pointsColumns(const Connection& db) {
  std::set<std::string> columns;
  Statement info(db, "SELECT name FROM pragma_table_info('points', 'main')");
  while (info.step()) columns.insert(info.text(0));
  return columns;
}

}  // namespace

std::vector<const Parameter*> missingParameterColumns(const Connection& db) {
  const std::set<std::string> held = pointsColumns(db);
  std::vector<const Parameter*> missing;
  for (const Parameter& parameter : kParameters) {
    if (!held.contains(std::string(parameter.column))) missing.push_back(&parameter);
  }
  return missing;
}

void showMissingColumnsAtDefault(const Connection& db) {
  const std::vector<const Parameter*> missing = missingParameterColumns(db);
  if (missing.empty()) return;
  std::string columns = "point";
  for (const Parameter& parameter : kParameters) {
    // Compares addresses, which works because `missing` points at the elements of kParameters that
    // this loop visits.
    const bool lacking = std::ranges::find(missing, &parameter) != missing.end();
    columns += ", " + (lacking ? defaultLiteral(parameter) + " AS " : std::string()) +
               quoted(parameter.column);
  }
  // The table is named with `main.` since a plain `points` would mean the view being made.
  Statement(db, "CREATE TEMP VIEW points AS SELECT " + columns + " FROM main.points").run();
  // Its `points` is the temporary view above, which a name without a schema finds first.
  Statement(db, "CREATE TEMP VIEW runs_with_parameters AS " + runsWithParametersSelect()).run();
}

void addMissingColumns(const Connection& db) {
  const std::vector<const Parameter*> missing = missingParameterColumns(db);
  if (missing.empty()) return;
  Statement(db, "BEGIN IMMEDIATE").run();
  try {
    // The temporary views hold the defaults as fixed literals, so they must not outlive the
    // change: they would hide values written to the new columns.
    Statement(db, "DROP VIEW IF EXISTS temp.runs_with_parameters").run();
    Statement(db, "DROP VIEW IF EXISTS temp.points").run();
    for (const Parameter* parameter : missing) {
      // SQLite gives the rows already there the DEFAULT value, so no UPDATE is needed.
      Statement(db, "ALTER TABLE main.points ADD COLUMN " + parameterColumnDefinition(*parameter) +
                        " DEFAULT " + defaultLiteral(*parameter))
          .run();
    }
    Statement(db, "DROP VIEW main.runs_with_parameters").run();
    Statement(db, "CREATE VIEW main.runs_with_parameters AS " + runsWithParametersSelect()).run();
    Statement(db, "COMMIT").run();
  } catch (...) {
    // Takes back the dropped views and added columns together, leaving the file as it was before
    // BEGIN.
    db.rollback();
    throw;
  }
}

}  // namespace quillmere
