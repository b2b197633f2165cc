// A database's rows against the plan it was made from: a run's rows are written whole and
// numbered by the plan, so any other row was made by another program.
#include "sweep/store/StoredRowsCheck.h"

#include <tuple>
#include <variant>

#include "run/ParameterTable.h"
#include "sweep/plan/NumberText.h"
#include "sweep/store/Statement.h"
#include "sweep/store/StoreError.h"
#include "sweep/store/SweepSchema.h"

namespace quillmere {

[[noreturn]] void refuse(const Connection& db, const std::string& problem) {
  throw StoreError(StoreError::Kind::Refused,
                   db.path() + ": " + problem + "; it was changed outside quillmere-sweep");
}

namespace {

// Shown as a value of the points table, for messages.
std::string valueText(const Cell& cell) {
  if (const auto* real = std::get_if<double>(&cell)) return numberText(*real);
  if (const auto* integer = std::get_if<std::int64_t>(&cell)) return numberText(*integer);
  if (const auto* text = std::get_if<std::string>(&cell)) return "'" + *text + "'";
  return "NULL";
}

// Rows come in point order, so count is at once the number the next row must have and its index
// into the plan's points.
void checkPoints(const Connection& db, const SweepPlan& plan) {
  Statement points(db, "SELECT point, " + parameterColumns("p") + " FROM points p ORDER BY point");
  std::size_t count = 0;
  while (points.step()) {
    const std::int64_t point = points.integer(0);
    // The first test finds gaps and negative numbers: after points 0 and 1, a row numbered 3 meets
    // a count of 2. The second stops a surplus row before it indexes past the plan: with 3 points,
    // row 3 matches the count but is refused.
    if (point != static_cast<std::int64_t>(count) || count >= plan.points.size()) {
      refuse(db, "point " + std::to_string(point) + " is not a point of its sweep, which has " +
                     std::to_string(plan.points.size()));
    }
    for (std::size_t i = 0; i < kParameters.size(); ++i) {
      // Column 0 is the point's number, so parameter i is in column i + 1. This needs
      // parameterColumns to list the columns in the order of kParameters.
      const Cell stored = points.cell(static_cast<int>(i) + 1);
      // The planned value becomes a Cell so that both sides compare by type as well as value: an
      // integer 1 differs from a real 1.0, and NULL from any number. Reals must match exactly,
      // with no tolerance.
      const Cell planned = std::visit([](const auto& value) { return Cell(value); },
                                      kParameters[i].valueIn(plan.points[count].parameters));
      if (stored != planned) {
        refuse(db, "point " + std::to_string(point) + " has " + std::string(kParameters[i].column) +
                       " " + valueText(stored) + ", but its sweep gives it " + valueText(planned));
      }
    }
    ++count;
  }
  // Surplus rows were refused in the loop, so a difference here means that points are missing from
  // the end, such as 2 rows for a plan of 3.
  if (count != plan.points.size()) {
    refuse(db, "it has " + std::to_string(count) + " of its sweep's " +
                   std::to_string(plan.points.size()) + " points");
  }
}

// A done run's rows, counted against those its record settings give.
void checkRows(const Connection& db, const SweepPlan& plan, const Statement& runs) {
  // The statement must stand on a row of checkRuns's query, whose columns are read here by
  // position, and the run must already be known to be in the plan, because its point indexes the
  // plan's points.
  const std::int64_t run = runs.integer(0);
  const RunParameters& point =
      plan.points[static_cast<std::size_t>(plan.identity(run).point)].parameters;
  // Both counts depend on the point's own parameters, so runs of different points may rightly have
  // different numbers of rows.
  const std::int64_t series = plan.record.seriesRows(point.roundCount);
  const std::int64_t groups = plan.record.groupRows(point.roundCount, point.nGroups);
  for (const auto& [table, found, planned] :
       {std::tuple{"series", runs.integer(5), series}, {"groups", runs.integer(6), groups}}) {
    if (found != planned) {
      refuse(db, "run " + std::to_string(run) + " has " + std::to_string(found) + " rows in " +
                     table + ", but its sweep records " + std::to_string(planned));
    }
  }
}

// Every run's identity, and each done run's rows: a run's rows are written whole, so any
// other count was made by another program.
void checkRuns(const Connection& db, const SweepPlan& plan) {
  // The subqueries count each run's rows in the same pass. A run with no series or groups rows
  // still comes back, with a count of 0.
  Statement runs(db,
                 "SELECT r.run, r.point, r.replicate, r.seed, r.status = 'done', "
                 "(SELECT count(*) FROM series s WHERE s.run = r.run), "
                 "(SELECT count(*) FROM groups g WHERE g.run = r.run) FROM runs r ORDER BY r.run");
  // Gaps between run numbers are accepted, since a sweep may be unfinished; a table with no runs
  // passes.
  while (runs.step()) {
    const std::int64_t run = runs.integer(0);
    const std::string named = "run " + std::to_string(run);
    // Comes before identity() and seed(), which are then asked only about runs the plan has.
    if (run < 0 || run >= plan.runCount()) {
      refuse(db, named + " is not a run of its sweep, which has runs 0 to " +
                     std::to_string(plan.runCount() - 1));
    }
    const RunIdentity id = plan.identity(run);
    // Numbers go through the replicates of one point before the next, as grow assigns them: with
    // 10 replicates, run 23 is point 2, replicate 3.
    if (runs.integer(1) != id.point || runs.integer(2) != id.replicate) {
      refuse(db, named + " is point " + std::to_string(runs.integer(1)) + ", replicate " +
                     std::to_string(runs.integer(2)) + ", but its number makes it point " +
                     std::to_string(id.point) + ", replicate " + std::to_string(id.replicate));
    }
    if (runs.integer(3) != plan.seed(run)) {
      refuse(db, named + " has seed " + std::to_string(runs.integer(3)) +
                     ", but its sweep gives it seed " + std::to_string(plan.seed(run)));
    }
    // Row counts are compared for done runs only; a failed run is checked just for its identity
    // and seed.
    if (runs.integer(4) != 0) checkRows(db, plan, runs);
  }
}

}  // namespace

// The plan must be the one the rows were numbered by. When a file extends the sweep, checkExisting
// therefore passes the held plan, before grow renumbers anything.
void checkStoredRows(const Connection& db, const SweepPlan& plan) {
  checkPoints(db, plan);
  checkRuns(db, plan);
}

}  // namespace quillmere
