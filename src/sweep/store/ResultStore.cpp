// SQLite in WAL mode with one writer: a run's rows are committed together, so a process
// killed at any moment leaves whole runs. Values are always bound, never spliced into SQL.
#include "sweep/store/ResultStore.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <limits>
#include <utility>

#include "run/ParameterTable.h"

namespace quillmere {

namespace {

constexpr const char* kFormat = "quillmere-sweep 1";

constexpr const char* kSchema = R"sql(
CREATE TABLE sweep (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  format TEXT NOT NULL, sweep_file TEXT NOT NULL, plan_hash TEXT NOT NULL,
  version TEXT NOT NULL, started TEXT NOT NULL, swept TEXT NOT NULL,
  replicates INTEGER NOT NULL, generations INTEGER NOT NULL);
CREATE TABLE points (
  point INTEGER PRIMARY KEY,
  game TEXT NOT NULL, competition INTEGER NOT NULL,
  groups INTEGER NOT NULL, group_size INTEGER NOT NULL,
  migration REAL NOT NULL, mutation REAL NOT NULL,
  value INTEGER NOT NULL, cost INTEGER NOT NULL,
  base_line REAL NOT NULL, cows REAL NOT NULL, dead_weight_loss REAL NOT NULL,
  ambiguity REAL NOT NULL, win_constant REAL NOT NULL, games INTEGER NOT NULL,
  second_order_cost REAL NOT NULL, conformism REAL NOT NULL, rounds INTEGER NOT NULL);
CREATE TABLE runs (
  run INTEGER PRIMARY KEY,
  point INTEGER NOT NULL REFERENCES points(point),
  replicate INTEGER NOT NULL, seed INTEGER NOT NULL,
  status TEXT NOT NULL CHECK (status IN ('done', 'failed')),
  message TEXT, seconds REAL, host TEXT,
  grabber_share_mean REAL, grabber_share_sd REAL,
  sharer_share_mean REAL, sharer_share_sd REAL,
  punisher_share_mean REAL, punisher_share_sd REAL,
  payoff_mean REAL, payoff_sd REAL,
  grabber_top_share REAL, sharer_top_share REAL, punisher_top_share REAL,
  grabber_final REAL, sharer_final REAL, punisher_final REAL);
CREATE INDEX runs_by_point ON runs (point, replicate);
CREATE TABLE series (run INTEGER NOT NULL, generation INTEGER NOT NULL,
  grabber REAL NOT NULL, sharer REAL NOT NULL, punisher REAL NOT NULL, payoff REAL NOT NULL,
  PRIMARY KEY (run, generation)) WITHOUT ROWID;
CREATE TABLE groups (run INTEGER NOT NULL, generation INTEGER NOT NULL, grp INTEGER NOT NULL,
  grabber REAL NOT NULL, sharer REAL NOT NULL, punisher REAL NOT NULL, mean_payoff REAL NOT NULL,
  PRIMARY KEY (run, generation, grp)) WITHOUT ROWID;
)sql";

constexpr const char* kInsertRun = R"sql(
INSERT OR REPLACE INTO runs (run, point, replicate, seed, status, message, seconds, host,
  grabber_share_mean, grabber_share_sd, sharer_share_mean, sharer_share_sd,
  punisher_share_mean, punisher_share_sd, payoff_mean, payoff_sd,
  grabber_top_share, sharer_top_share, punisher_top_share,
  grabber_final, sharer_final, punisher_final)
VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))sql";

constexpr const char* kRunMetrics = R"sql(
SELECT p.*, r.replicate,
  r.grabber_share_mean, r.grabber_share_sd, r.sharer_share_mean, r.sharer_share_sd,
  r.punisher_share_mean, r.punisher_share_sd, r.payoff_mean, r.payoff_sd,
  r.grabber_top_share, r.sharer_top_share, r.punisher_top_share,
  r.grabber_final, r.sharer_final, r.punisher_final
FROM runs r JOIN points p ON p.point = r.point
WHERE r.status = 'done' ORDER BY r.point, r.replicate)sql";

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) fail();
  }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& bind(int index, std::int64_t value) {
    check(sqlite3_bind_int64(statement_, index, value));
    return *this;
  }
  Statement& bind(int index, double value) {
    check(sqlite3_bind_double(statement_, index, value));
    return *this;
  }
  Statement& bind(int index, const std::string& value) {
    check(sqlite3_bind_text(statement_, index, value.data(), static_cast<int>(value.size()),
                            SQLITE_TRANSIENT));
    return *this;
  }
  Statement& bindNull(int index) {
    check(sqlite3_bind_null(statement_, index));
    return *this;
  }

  // True while there is a row to read.
  bool step() {
    const int status = sqlite3_step(statement_);
    if (status == SQLITE_ROW) return true;
    if (status != SQLITE_DONE) fail();
    return false;
  }
  void run() {
    while (step()) {
    }
    reset();
  }
  void reset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }

  int columns() const { return sqlite3_column_count(statement_); }
  std::string name(int column) const { return sqlite3_column_name(statement_, column); }
  std::int64_t integer(int column) const { return sqlite3_column_int64(statement_, column); }
  std::string text(int column) const {
    const auto* text = sqlite3_column_text(statement_, column);
    return text ? reinterpret_cast<const char*>(text) : "";
  }
  Cell cell(int column) const {
    switch (sqlite3_column_type(statement_, column)) {
      case SQLITE_INTEGER:
        return integer(column);
      case SQLITE_FLOAT:
        return sqlite3_column_double(statement_, column);
      case SQLITE_NULL:
        return std::monostate{};
      default:
        return text(column);
    }
  }

 private:
  void check(int status) {
    if (status != SQLITE_OK) fail();
  }
  [[noreturn]] void fail() { throw StoreError(StoreError::Kind::Failed, sqlite3_errmsg(db_)); }

  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
};

void execute(sqlite3* db, const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    const std::string text = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    throw StoreError(StoreError::Kind::Failed, text);
  }
}

std::string utcNow() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ",") + name;
  return text;
}

sqlite3* openFile(const std::string& path, int flags) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    const std::string message = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    throw StoreError(StoreError::Kind::Failed, "cannot open " + path + ": " + message);
  }
  sqlite3_busy_timeout(db, 10000);
  sqlite3_extended_result_codes(db, 0);
  return db;
}

void initialise(sqlite3* db, const SweepPlan& plan) {
  execute(db, "BEGIN IMMEDIATE");
  try {
    execute(db, kSchema);
    Statement sweep(db,
                    "INSERT INTO sweep (id, format, sweep_file, plan_hash, version, started, "
                    "swept, replicates, generations) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?)");
    sweep.bind(1, std::string(kFormat))
        .bind(2, plan.sweepText)
        .bind(3, plan.hash())
        .bind(4, std::string(QUILLMERE_VERSION))
        .bind(5, utcNow())
        .bind(6, joined(plan.swept))
        .bind(7, std::int64_t{plan.replicates})
        .bind(8, std::int64_t{plan.generations})
        .run();
    std::string insertPoint = "INSERT INTO points VALUES (?";
    for (std::size_t c = 0; c < kParameters.size(); ++c) insertPoint += ", ?";
    Statement points(db, (insertPoint + ")").c_str());
    for (std::size_t i = 0; i < plan.points.size(); ++i) {
      points.bind(1, static_cast<std::int64_t>(i));
      int column = 2;
      for (const Parameter& parameter : kParameters) {
        std::visit([&](const auto& value) { points.bind(column++, value); },
                   parameter.valueIn(plan.points[i].parameters));
      }
      points.run();
    }
    execute(db, "COMMIT");
  } catch (...) {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

[[noreturn]] void refuseForeign(const std::string& path) {
  throw StoreError(StoreError::Kind::Refused, path + " is not a Quillmere sweep database");
}

// Reads the sweep row without writing anything; a file of any other kind is refused.
std::pair<std::int64_t, std::string> tablesAndPlanHash(sqlite3* db, const std::string& path) {
  try {
    Statement tables(db, "SELECT count(*) FROM sqlite_schema");
    tables.step();
    const std::int64_t count = tables.integer(0);
    if (count == 0) return {0, ""};
    Statement sweep(db, "SELECT format, plan_hash FROM sweep WHERE id = 1");
    if (!sweep.step() || sweep.text(0) != kFormat) refuseForeign(path);
    return {count, sweep.text(1)};
  } catch (const StoreError& error) {
    if (error.kind() == StoreError::Kind::Refused) throw;
    refuseForeign(path);
  }
}

}  // namespace

struct ResultStore::Statements {
  explicit Statements(sqlite3* db)
      : begin(db, "BEGIN IMMEDIATE"),
        commit(db, "COMMIT"),
        deleteSeries(db, "DELETE FROM series WHERE run = ?"),
        deleteGroups(db, "DELETE FROM groups WHERE run = ?"),
        insertRun(db, kInsertRun),
        insertSeries(db, "INSERT INTO series VALUES (?, ?, ?, ?, ?, ?)"),
        insertGroup(db, "INSERT INTO groups VALUES (?, ?, ?, ?, ?, ?, ?)") {}

  Statement begin, commit, deleteSeries, deleteGroups, insertRun, insertSeries, insertGroup;
};

ResultStore::ResultStore(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

ResultStore::ResultStore(ResultStore&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)),
      path_(std::move(other.path_)),
      statements_(std::move(other.statements_)) {}

ResultStore::~ResultStore() {
  statements_.reset();
  if (db_) sqlite3_close(db_);
}

ResultStore ResultStore::openForRun(const std::string& path, const SweepPlan& plan) {
  const bool exists = std::filesystem::exists(path);
  ResultStore store(openFile(path, SQLITE_OPEN_READWRITE | (exists ? 0 : SQLITE_OPEN_CREATE)),
                    path);
  const auto [tables, planHash] = tablesAndPlanHash(store.db_, path);
  if (tables > 0 && planHash != plan.hash()) {
    throw StoreError(StoreError::Kind::Refused, path + " holds another sweep (plan " + planHash +
                                                    ", this file's plan " + plan.hash() +
                                                    "); give another --db");
  }
  try {
    execute(store.db_, "PRAGMA journal_mode = WAL");
    // In WAL mode a commit survives the death of the process without a sync per run.
    execute(store.db_, "PRAGMA synchronous = NORMAL");
    if (tables == 0) initialise(store.db_, plan);
    store.statements_ = std::make_unique<Statements>(store.db_);
  } catch (const StoreError& error) {
    throw StoreError(StoreError::Kind::Failed, "cannot write " + path + ": " + error.what());
  }
  return store;
}

ResultStore ResultStore::openForReading(const std::string& path) {
  if (!std::filesystem::exists(path)) {
    throw StoreError(StoreError::Kind::Refused, path + " does not exist");
  }
  ResultStore store(openFile(path, SQLITE_OPEN_READONLY), path);
  if (tablesAndPlanHash(store.db_, path).first == 0) {
    refuseForeign(path);
  }
  return store;
}

std::vector<std::int64_t> ResultStore::runsToDo(std::int64_t total) {
  std::vector<bool> done(static_cast<std::size_t>(total), false);
  Statement query(db_, "SELECT run FROM runs WHERE status = 'done'");
  while (query.step()) {
    const std::int64_t run = query.integer(0);
    if (run >= 0 && run < total) done[static_cast<std::size_t>(run)] = true;
  }
  std::vector<std::int64_t> runs;
  for (std::int64_t run = 0; run < total; ++run) {
    if (!done[static_cast<std::size_t>(run)]) runs.push_back(run);
  }
  return runs;
}

void ResultStore::write(const RunResult& result) {
  Statements& s = *statements_;
  try {
    s.begin.run();
    try {
      s.deleteSeries.bind(1, result.run).run();
      s.deleteGroups.bind(1, result.run).run();
      s.insertRun.bind(1, result.run)
          .bind(2, std::int64_t{result.point})
          .bind(3, std::int64_t{result.replicate})
          .bind(4, std::int64_t{result.seed})
          .bind(5, std::string(result.failed ? "failed" : "done"))
          .bind(7, result.seconds)
          .bind(8, result.host);
      if (result.failed) {
        s.insertRun.bind(6, result.message);
      } else {
        for (std::size_t m = 0; m < result.metrics.size(); ++m) {
          s.insertRun.bind(9 + static_cast<int>(m), result.metrics[m]);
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
      for (Statement* statement : {&s.deleteSeries, &s.deleteGroups, &s.insertRun, &s.insertSeries,
                                   &s.insertGroup, &s.commit}) {
        statement->reset();
      }
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
  } catch (const StoreError& error) {
    throw StoreError(StoreError::Kind::Failed, "cannot write " + path_ + ": " + error.what());
  }
}

ResultStore::Status ResultStore::status() {
  Status status;
  Statement sweep(db_,
                  "SELECT sweep_file, started, replicates * (SELECT count(*) FROM points) "
                  "FROM sweep WHERE id = 1");
  sweep.step();
  status.sweepFile = sweep.text(0);
  status.started = sweep.text(1);
  status.total = sweep.integer(2);
  Statement counts(db_,
                   "SELECT count(*) FILTER (WHERE status = 'done'), "
                   "count(*) FILTER (WHERE status = 'failed') FROM runs");
  counts.step();
  status.done = counts.integer(0);
  status.failed = counts.integer(1);
  return status;
}

std::vector<std::string> ResultStore::swept() {
  Statement sweep(db_, "SELECT swept FROM sweep WHERE id = 1");
  sweep.step();
  std::vector<std::string> names;
  const std::string text = sweep.text(0);
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find(',', start), text.size());
    names.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

namespace {

void readAll(Statement& query, const std::function<void(const std::vector<std::string>&)>& header,
             const std::function<void(const std::vector<Cell>&)>& row) {
  std::vector<std::string> names;
  for (int c = 0; c < query.columns(); ++c) names.push_back(query.name(c));
  header(names);
  std::vector<Cell> cells(names.size());
  while (query.step()) {
    for (int c = 0; c < query.columns(); ++c) cells[static_cast<std::size_t>(c)] = query.cell(c);
    row(cells);
  }
}

}  // namespace

void ResultStore::read(Table table,
                       const std::function<void(const std::vector<std::string>&)>& header,
                       const std::function<void(const std::vector<Cell>&)>& row) {
  const char* sql = "SELECT * FROM points ORDER BY point";
  switch (table) {
    case Table::Runs:
      sql = "SELECT * FROM runs ORDER BY run";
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
  Statement query(db_, sql);
  readAll(query, header, row);
}

void ResultStore::read(Query, const std::function<void(const std::vector<std::string>&)>& header,
                       const std::function<void(const std::vector<Cell>&)>& row) {
  Statement query(db_, kRunMetrics);
  readAll(query, header, row);
}

std::vector<std::pair<std::string, Cell>> ResultStore::runDefinition(std::int64_t run) {
  Statement query(
      db_, "SELECT r.seed, p.* FROM runs r JOIN points p ON p.point = r.point WHERE r.run = ?");
  query.bind(1, run);
  std::vector<std::pair<std::string, Cell>> columns;
  if (!query.step()) return columns;
  for (int c = 0; c < query.columns(); ++c) columns.emplace_back(query.name(c), query.cell(c));
  return columns;
}

// Merging the databases of shards.

namespace {

constexpr const char* kResultColumns =
    "SELECT run, point, replicate, seed, status, message, seconds, host, "
    "grabber_share_mean, grabber_share_sd, sharer_share_mean, sharer_share_sd, "
    "punisher_share_mean, punisher_share_sd, payoff_mean, payoff_sd, "
    "grabber_top_share, sharer_top_share, punisher_top_share, "
    "grabber_final, sharer_final, punisher_final FROM runs";

double realOf(const Cell& cell) {
  if (const auto* value = std::get_if<double>(&cell)) return *value;
  if (const auto* value = std::get_if<std::int64_t>(&cell)) return static_cast<double>(*value);
  return std::numeric_limits<double>::quiet_NaN();  // SQLite keeps a NaN as NULL
}

// The run's row as the query at it reads it; metrics of a failed run stay zero, as written.
RunResult resultOfRow(const Statement& row) {
  RunResult result;
  result.run = row.integer(0);
  result.point = static_cast<std::int32_t>(row.integer(1));
  result.replicate = static_cast<std::int32_t>(row.integer(2));
  result.seed = static_cast<std::int32_t>(row.integer(3));
  result.failed = row.text(4) == "failed";
  result.message = row.text(5);
  result.seconds = realOf(row.cell(6));
  result.host = row.text(7);
  if (!result.failed) {
    for (std::size_t m = 0; m < result.metrics.size(); ++m) {
      result.metrics[m] = realOf(row.cell(8 + static_cast<int>(m)));
    }
  }
  return result;
}

void readRows(Statement& series, Statement& groups, RunResult& result) {
  series.bind(1, result.run);
  while (series.step()) {
    result.series.push_back({static_cast<std::int32_t>(series.integer(0)), realOf(series.cell(1)),
                             realOf(series.cell(2)), realOf(series.cell(3)),
                             realOf(series.cell(4))});
  }
  series.reset();
  groups.bind(1, result.run);
  while (groups.step()) {
    result.groups.push_back({static_cast<std::int32_t>(groups.integer(0)),
                             static_cast<std::int32_t>(groups.integer(1)), realOf(groups.cell(2)),
                             realOf(groups.cell(3)), realOf(groups.cell(4)),
                             realOf(groups.cell(5))});
  }
  groups.reset();
}

struct RowQueries {
  explicit RowQueries(sqlite3* db)
      : series(db,
               "SELECT generation, grabber, sharer, punisher, payoff FROM series "
               "WHERE run = ? ORDER BY generation"),
        groups(db,
               "SELECT generation, grp, grabber, sharer, punisher, mean_payoff FROM groups "
               "WHERE run = ? ORDER BY generation, grp") {}
  Statement series, groups;
};

}  // namespace

std::string ResultStore::planHash() {
  Statement sweep(db_, "SELECT plan_hash FROM sweep WHERE id = 1");
  sweep.step();
  return sweep.text(0);
}

void ResultStore::readResults(const std::function<void(RunResult&&)>& take) {
  Statement runs(db_, (std::string(kResultColumns) + " ORDER BY run").c_str());
  RowQueries rows(db_);
  while (runs.step()) {
    RunResult result = resultOfRow(runs);
    readRows(rows.series, rows.groups, result);
    take(std::move(result));
  }
}

std::optional<RunResult> ResultStore::result(std::int64_t run) {
  Statement query(db_, (std::string(kResultColumns) + " WHERE run = ?").c_str());
  query.bind(1, run);
  if (!query.step()) return std::nullopt;
  RunResult result = resultOfRow(query);
  RowQueries rows(db_);
  readRows(rows.series, rows.groups, result);
  return result;
}

std::vector<std::int64_t> ResultStore::runsWithoutRow(std::int64_t total) {
  std::vector<bool> present(static_cast<std::size_t>(total), false);
  Statement query(db_, "SELECT run FROM runs");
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
