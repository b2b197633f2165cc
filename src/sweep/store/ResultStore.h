// The sweep's database: the only place that knows SQL. Opens or creates it, writes each
// finished run whole in one transaction, and reads it back for resume, status and export.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "sweep/execute/RunResult.h"
#include "sweep/plan/SweepPlan.h"

struct sqlite3;

namespace quillmere {

class StoreError : public std::runtime_error {
 public:
  enum class Kind { Refused, Failed };  // the file is not ours, or reading/writing it failed
  StoreError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

// One value of a row: NULL, an integer, a real or a text.
using Cell = std::variant<std::monostate, std::int64_t, double, std::string>;

class ResultStore {
 public:
  enum class Table { Runs, Series, Groups, Points };
  // Per point, its swept values and every done run's metrics, in point and replicate order.
  enum class Query { RunMetrics };

  struct Status {
    std::int64_t total = 0, done = 0, failed = 0;
    std::string sweepFile;
    std::string started;
  };

  // Creates the database for the plan, or opens one made from the same plan. Refuses a file
  // that is not a Quillmere sweep database or holds another plan, leaving it untouched.
  static ResultStore openForRun(const std::string& path, const SweepPlan& plan);
  static ResultStore openForReading(const std::string& path);

  ResultStore(ResultStore&&) noexcept;
  ~ResultStore();

  // Runs of 0 .. total-1 with no done row, in order.
  std::vector<std::int64_t> runsToDo(std::int64_t total);
  // Replaces any earlier row of the run, with its series and groups, in one transaction.
  void write(const RunResult& result);

  Status status();
  // The swept option names, in the sweep file's order.
  std::vector<std::string> swept();
  // The column names, then each row.
  void read(Table table, const std::function<void(const std::vector<std::string>&)>& header,
            const std::function<void(const std::vector<Cell>&)>& row);
  void read(Query query, const std::function<void(const std::vector<std::string>&)>& header,
            const std::function<void(const std::vector<Cell>&)>& row);
  // The run's seed and its point's columns by name; nothing when the run has no row.
  std::vector<std::pair<std::string, Cell>> runDefinition(std::int64_t run);

  // Merging the databases of shards.
  // The hash of the plan the database was made from.
  std::string planHash();
  // Every run's row with its series and groups, in run order, one run in memory at a time.
  void readResults(const std::function<void(RunResult&&)>& take);
  // The run's row with its series and groups; nothing when the run has no row.
  std::optional<RunResult> result(std::int64_t run);
  // Runs of 0 .. total-1 with no row at all, in order.
  std::vector<std::int64_t> runsWithoutRow(std::int64_t total);

 private:
  struct Statements;
  ResultStore(sqlite3* db, std::string path);

  sqlite3* db_;
  std::string path_;
  std::unique_ptr<Statements> statements_;
};

}  // namespace quillmere
