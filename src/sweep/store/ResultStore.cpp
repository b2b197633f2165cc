// SQLite in WAL mode with one writer: a run's rows are committed together, so a process
// killed at any moment leaves whole runs. Values are always bound, never spliced into SQL.
#include "sweep/store/ResultStore.h"

#include <limits>
#include <utility>
#include <variant>

#include "run/ParameterTable.h"
#include "sweep/plan/SweepFile.h"
#include "sweep/store/Statement.h"
#include "sweep/store/StoredRowsCheck.h"
#include "sweep/store/SweepFormat.h"
#include "sweep/store/SweepOpening.h"
#include "sweep/store/SweepSchema.h"

namespace quillmere {

namespace {

// SQLite numbers a statement's values from 1.
constexpr int valueOf(RunColumn column) { return columnIndex(column) + 1; }

}  // namespace

// The writer's statements, prepared once and bound anew for each run. The inserts into series and
// groups name no columns, so their values must follow the order of the tables' columns.
struct ResultStore::Statements {
  explicit Statements(const Connection& db)
      : begin(db, "BEGIN IMMEDIATE"),
        commit(db, "COMMIT"),
        deleteSeries(db, "DELETE FROM series WHERE run = ?"),
        deleteGroups(db, "DELETE FROM groups WHERE run = ?"),
        insertRun(db, insertRunSql()),
        insertSeries(db, "INSERT INTO series VALUES (?, ?, ?, ?, ?, ?)"),
        insertGroup(db, "INSERT INTO groups VALUES (?, ?, ?, ?, ?, ?, ?)") {}

  Statement begin, commit, deleteSeries, deleteGroups, insertRun, insertSeries, insertGroup;
};

ResultStore::ResultStore(std::unique_ptr<Connection> db, std::unique_ptr<DatabaseLock> lock)
    : lock_(std::move(lock)), db_(std::move(db)) {
  // Holding a lock is what makes a store a writer. Preparing the statements needs the tables to
  // exist, so openForRun() calls prepareForRun() before it gets here.
  if (lock_) statements_ = std::make_unique<Statements>(*db_);
}

// Defaulted here and not in the class, as Statements has to be a complete type for its owning
// pointer to be destroyed.
ResultStore::ResultStore(ResultStore&& other) noexcept = default;

// Readers then see one file, which reads even where SQLite could not make its -shm file.
// While a reader holds the database open it stays in WAL mode, which readers read as well.
ResultStore::~ResultStore() {
  // A store opened for reading has no lock and leaves the journal mode alone; a store that was
  // moved from has neither pointer and nothing to close.
  if (!lock_ || !db_) return;
  // The statements go while the connection is still open: sqlite3_close() refuses a connection
  // that has unfinalised statements.
  statements_.reset();
  try {
    Statement(*db_, "PRAGMA journal_mode = DELETE").run();
  } catch (const StoreError&) {
  }
}

ResultStore ResultStore::openForRun(const std::string& path, const SweepPlan& plan) {
  // The lock is taken before SQLite opens the file, so a database in use by another run is refused
  // before anything in it is touched.
  auto lock = std::make_unique<DatabaseLock>(path, DatabaseLock::Mode::Write);
  try {
    auto db = std::make_unique<Connection>(path, Connection::Access::Write);
    const std::optional<std::int64_t> kept = prepareForRun(*db, plan);
    ResultStore store(std::move(db), std::move(lock));
    store.keptRuns_ = kept;
    return store;
  } catch (...) {
    // The connection, a local of the try block or owned by the store, is closed by now, as
    // removeCreated() requires. The lock is null once the store has taken it over.
    if (lock) lock->removeCreated();
    throw;
  }
}

ResultStore ResultStore::openForReading(const std::string& path) {
  return ResultStore(openSweepForReading(path), nullptr);
}

void ResultStore::checkAgainst(const SweepPlan& plan) { checkStoredRows(*db_, plan); }

void ResultStore::setPrecision(const std::string& precision, std::int32_t firstReplicates) {
  Statement(*db_, "UPDATE sweep SET precision = ?, first_replicates = ? WHERE id = 1")
      .bind(1, precision)
      .bind(2, std::int64_t{firstReplicates})
      .run();
}

// Gives, in ascending order, every run below `total` that is not done, so failed runs come up
// again. With total 4, run 0 done and run 2 failed, the answer is 1, 2, 3.
std::vector<std::int64_t> ResultStore::runsToDo(std::int64_t total) {
  std::vector<bool> done(static_cast<std::size_t>(total), false);
  Statement query(*db_, "SELECT run FROM runs WHERE status = 'done'");
  while (query.step()) {
    const std::int64_t run = query.integer(0);
    // The numbers come from the file, so one outside the plan is skipped instead of indexing past
    // the vector.
    if (run >= 0 && run < total) done[static_cast<std::size_t>(run)] = true;
  }
  std::vector<std::int64_t> runs;
  for (std::int64_t run = 0; run < total; ++run) {
    if (!done[static_cast<std::size_t>(run)]) runs.push_back(run);
  }
  return runs;
}

// Stores one run whole or not at all. Needs a store from openForRun(), since only that one has
// statements_.
void ResultStore::write(const RunResult& result) {
  using enum RunColumn;
  Statements& s = *statements_;
  s.begin.run();
  try {
    // Rows from an earlier try of the same run go first, so that old and new generations never
    // mix.
    s.deleteSeries.bind(1, result.run).run();
    s.deleteGroups.bind(1, result.run).run();
    s.insertRun.bind(valueOf(Run), result.run)
        .bind(valueOf(Point), std::int64_t{result.point})
        .bind(valueOf(Replicate), std::int64_t{result.replicate})
        .bind(valueOf(Seed), std::int64_t{result.seed})
        .bind(valueOf(Status), std::string(result.failed ? "failed" : "done"))
        .bind(valueOf(Seconds), result.seconds)
        .bind(valueOf(Host), result.host);
    // A failed run gets a message and no metrics, a done run the reverse. The columns not bound
    // are meant to be NULL, which rests on Statement clearing its bindings between runs, since
    // sqlite3_reset() by itself keeps them.
    if (result.failed) {
      s.insertRun.bind(valueOf(Message), result.message);
    } else {
      for (std::size_t m = 0; m < result.metrics.size(); ++m) {
        // Metric m goes to the m-th place after the first metric, so result.metrics must be in the
        // order of the metric columns.
        s.insertRun.bind(valueOf(FirstMetric) + static_cast<int>(m), result.metrics[m]);
      }
    }
    s.insertRun.run();
    for (const SeriesRow& row : result.series) {
      s.insertSeries.bind(1, result.run)
          .bind(2, std::int64_t{row.generation})
          .bind(3, row.grabber)
          .bind(4, row.sharer)
          .bind(5, row.punisher)
          .bind(6, row.payoff)
          .run();
    }
    for (const GroupRow& row : result.groups) {
      s.insertGroup.bind(1, result.run)
          .bind(2, std::int64_t{row.generation})
          .bind(3, std::int64_t{row.group})
          .bind(4, row.grabber)
          .bind(5, row.sharer)
          .bind(6, row.punisher)
          .bind(7, row.meanPayoff)
          .run();
    }
    s.commit.run();
  } catch (...) {
    // The statements are used again for the next run, and one that stopped halfway would still be
    // active during the rollback and take no new values. `begin` is not in the list, as it had
    // finished before the try block.
    for (Statement* statement : {&s.deleteSeries, &s.deleteGroups, &s.insertRun, &s.insertSeries,
                                 &s.insertGroup, &s.commit}) {
      statement->reset();
    }
    db_->rollback();
    throw;
  }
}

ResultStore::Status ResultStore::status() {
  Status status;
  // The total is worked out from the plan, not counted from runs: 20 replicates of 6 points make
  // 120, however many have been written.
  Statement sweep(*db_,
                  "SELECT sweep_file, started, replicates * (SELECT count(*) FROM points), "
                  "precision, first_replicates FROM sweep WHERE id = 1");
  sweep.step();
  status.sweepFile = sweep.text(0);
  status.started = sweep.text(1);
  status.total = sweep.integer(2);
  const Cell precision = sweep.cell(3);
  // A NULL precision means none was set; then both fields keep their initial values.
  if (const auto* text = std::get_if<std::string>(&precision)) {
    status.precision = *text;
    status.firstReplicates = sweep.integer(4);
  }
  // A row is known when its number fits the plan's numbering, run = point * replicates +
  // replicate. With 20 replicates, run 47 must be point 2 (47 / 20) and replicate 7 (47 % 20).
  // Other rows count as unknown, whatever their status.
  Statement counts(*db_,
                   "SELECT count(*) FILTER (WHERE known AND status = 'done'), "
                   "count(*) FILTER (WHERE known AND status = 'failed'), "
                   "count(*) FILTER (WHERE NOT known) "
                   "FROM (SELECT r.run >= 0 AND r.run < ? AND r.point = r.run / s.replicates "
                   "AND r.replicate = r.run % s.replicates AS known, r.status "
                   "FROM runs r, sweep s WHERE s.id = 1)");
  counts.bind(1, status.total);
  counts.step();
  status.done = counts.integer(0);
  status.failed = counts.integer(1);
  status.unknown = counts.integer(2);
  // The status is tested in the join and not in a WHERE, so a point without done runs keeps its
  // row; count(r.run) skips the NULL there and gives 0. The list thus has one entry per point, in
  // order.
  Statement perPoint(*db_,
                     "SELECT count(r.run) FROM points p LEFT JOIN runs r ON r.point = p.point "
                     "AND r.status = 'done' GROUP BY p.point ORDER BY p.point");
  while (perPoint.step()) status.donePerPoint.push_back(perPoint.integer(0));
  return status;
}

// Inside one transaction all reads see the same committed state, even if a writer commits between
// them. `reads` must not begin a transaction itself, as SQLite does not nest BEGIN.
void ResultStore::readAsOne(const std::function<void()>& reads) {
  Statement(*db_, "BEGIN").run();
  try {
    reads();
    Statement(*db_, "COMMIT").run();
  } catch (...) {
    db_->rollback();
    throw;
  }
}

std::vector<std::string> ResultStore::swept() {
  Statement sweep(*db_, "SELECT swept FROM sweep WHERE id = 1");
  sweep.step();
  return sweptNames(sweep.text(0));
}

// Calls `header` once, even for an empty table, then `row` for each row.
void ResultStore::read(Table table,
                       const std::function<void(const std::vector<std::string>&)>& header,
                       const std::function<void(const std::vector<Cell>&)>& row) {
  // This is the query for Table::Points; the other cases replace it.
  std::string sql = "SELECT point, " + parameterColumns("") + " FROM points ORDER BY point";
  switch (table) {
    case Table::Runs:
      sql = selectRunsWithParametersSql(swept());
      break;
    case Table::Series:
      sql = "SELECT * FROM series ORDER BY run, generation";
      break;
    case Table::Groups:
      sql = "SELECT * FROM groups ORDER BY run, generation, grp";
      break;
    case Table::Points:
      break;
  }
  Statement query(*db_, sql);
  std::vector<std::string> names;
  for (int c = 0; c < query.columns(); ++c) names.push_back(query.name(c));
  header(names);
  // One vector serves all rows, so `row` must copy the cells it wants to keep.
  std::vector<Cell> cells(names.size());
  while (query.step()) {
    for (int c = 0; c < query.columns(); ++c) cells[static_cast<std::size_t>(c)] = query.cell(c);
    row(cells);
  }
}

std::vector<ResultStore::Point> ResultStore::points() {
  Statement query(*db_, "SELECT point, " + parameterColumns("") + " FROM points ORDER BY point");
  std::vector<Point> points;
  while (query.step()) {
    Point& point = points.emplace_back();
    point.point = query.integer(0);
    for (std::size_t i = 0; i < kParameters.size(); ++i) {
      // Column 0 is the point, so parameter i is at 1 + i; this needs parameterColumns() to list
      // them in the order of kParameters.
      point.parameters.push_back(query.cell(1 + static_cast<int>(i)));
    }
  }
  return points;
}

void ResultStore::readDoneRuns(const std::function<void(const DoneRun&)>& take) {
  Statement query(*db_, "SELECT p.point, r.replicate, r.seed, " + parameterColumns("p") + ", " +
                            metricColumns("r") +
                            " FROM runs r JOIN points p ON p.point = r.point "
                            "WHERE r.status = 'done' ORDER BY r.point, r.replicate");
  // These offsets follow the SELECT above: point, replicate and seed take 0 to 2, then come the
  // parameters. With 10 parameters the first metric would be column 13. A column added to the
  // SELECT must be counted here.
  constexpr int kFirstParameter = 3;
  constexpr int kFirstMetric = kFirstParameter + static_cast<int>(kParameters.size());
  // The same object is filled again for each run; `take` must copy what it needs after it returns.
  DoneRun run;
  run.parameters.resize(kParameters.size());
  while (query.step()) {
    run.point = query.integer(0);
    run.replicate = query.integer(1);
    run.seed = query.integer(2);
    for (std::size_t i = 0; i < kParameters.size(); ++i) {
      run.parameters[i] = query.cell(kFirstParameter + static_cast<int>(i));
    }
    for (std::size_t m = 0; m < run.metrics.size(); ++m) {
      // A NULL, as for a metric added after the run was made, becomes an empty optional and not 0.
      run.metrics[m] = query.optionalReal(kFirstMetric + static_cast<int>(m));
    }
    take(run);
  }
}

// Gives the seed and then the columns of the run's point, each with its name, or an empty list
// when the run has no row.
std::vector<std::pair<std::string, Cell>> ResultStore::runDefinition(std::int64_t run) {
  Statement query(
      *db_, "SELECT r.seed, p.* FROM runs r JOIN points p ON p.point = r.point WHERE r.run = ?");
  query.bind(1, run);
  std::vector<std::pair<std::string, Cell>> columns;
  if (!query.step()) return columns;
  for (int c = 0; c < query.columns(); ++c) columns.emplace_back(query.name(c), query.cell(c));
  return columns;
}

// Merging the databases of shards.

namespace {

// The run's row as selectRunsSql() reads it; a failed run's metrics are NULL.
RunResult resultOfRow(const Statement& row) {
  using enum RunColumn;
  // Fills only what the runs table holds; the series and groups stay empty until
  // RowQueries::read() adds them.
  RunResult result;
  result.run = row.integer(columnIndex(Run));
  result.point = static_cast<std::int32_t>(row.integer(columnIndex(Point)));
  result.replicate = static_cast<std::int32_t>(row.integer(columnIndex(Replicate)));
  result.seed = static_cast<std::int32_t>(row.integer(columnIndex(Seed)));
  result.failed = row.text(columnIndex(Status)) == "failed";
  result.message = row.text(columnIndex(Message));
  // SQLite keeps a NaN as NULL.
  result.seconds =
      row.optionalReal(columnIndex(Seconds)).value_or(std::numeric_limits<double>::quiet_NaN());
  result.host = row.text(columnIndex(Host));
  for (std::size_t m = 0; m < result.metrics.size(); ++m) {
    result.metrics[m] = row.optionalReal(columnIndex(FirstMetric) + static_cast<int>(m));
  }
  return result;
}

// Keeps both queries prepared, so reading many runs does not compile them again for each one.
struct RowQueries {
  explicit RowQueries(const Connection& db)
      : series(db,
               "SELECT generation, grabber, sharer, punisher, payoff FROM series "
               "WHERE run = ? ORDER BY generation"),
        groups(db,
               "SELECT generation, grp, grabber, sharer, punisher, mean_payoff FROM groups "
               "WHERE run = ? ORDER BY generation, grp") {}

  // Appends to the result's lists, so they must be empty at the start. result.run must be set, as
  // it picks the rows.
  void read(RunResult& result) {
    series.bind(1, result.run);
    while (series.step()) {
      result.series.push_back({static_cast<std::int32_t>(series.integer(0)), series.real(1),
                               series.real(2), series.real(3), series.real(4)});
    }
    // SQLite takes no new binding on a statement that has been stepped until it is reset, and the
    // next run binds this one again.
    series.reset();
    groups.bind(1, result.run);
    while (groups.step()) {
      result.groups.push_back({static_cast<std::int32_t>(groups.integer(0)),
                               static_cast<std::int32_t>(groups.integer(1)), groups.real(2),
                               groups.real(3), groups.real(4), groups.real(5)});
    }
    groups.reset();
  }

  Statement series, groups;
};

}  // namespace

std::string ResultStore::planHash() { return planHashOf(*db_); }

// Goes through the runs in order, failed ones too, holding one result at a time; each is moved to
// `take`, which then owns it.
void ResultStore::readResults(const std::function<void(RunResult&&)>& take) {
  Statement runs(*db_, selectRunsSql() + " ORDER BY run");
  RowQueries rows(*db_);
  while (runs.step()) {
    RunResult result = resultOfRow(runs);
    rows.read(result);
    take(std::move(result));
  }
}

std::optional<RunResult> ResultStore::result(std::int64_t run) {
  Statement query(*db_, selectRunsSql() + " WHERE run = ?");
  query.bind(1, run);
  if (!query.step()) return std::nullopt;
  RunResult result = resultOfRow(query);
  RowQueries(*db_).read(result);
  return result;
}

// Unlike runsToDo(), this takes a failed run as present. With total 4 and rows for run 0 (done)
// and run 2 (failed), it gives 1 and 3.
std::vector<std::int64_t> ResultStore::runsWithoutRow(std::int64_t total) {
  std::vector<bool> present(static_cast<std::size_t>(total), false);
  Statement query(*db_, "SELECT run FROM runs");
  while (query.step()) {
    const std::int64_t run = query.integer(0);
    if (run >= 0 && run < total) present[static_cast<std::size_t>(run)] = true;
  }
  std::vector<std::int64_t> runs;
  for (std::int64_t run = 0; run < total; ++run) {
    if (!present[static_cast<std::size_t>(run)]) runs.push_back(run);
  }
  return runs;
}

}  // namespace quillmere
