// The sweep's database of results. Opens or creates it, writes each finished run whole in
// one transaction, and reads it back for resume, status, export, summary, compare and merge.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sweep/execute/RunResult.h"
#include "sweep/plan/SweepPlan.h"
#include "sweep/store/Cell.h"
#include "sweep/store/Connection.h"
#include "sweep/store/DatabaseLock.h"
#include "sweep/store/StoreError.h"

namespace quillmere {

class ResultStore {
 public:
  enum class Table { Runs, Series, Groups, Points };

  struct Status {
    std::int64_t total = 0, done = 0, failed = 0;
    std::int64_t unknown = 0;  // rows of runs whose number, point or replicate the sweep lacks
    std::vector<std::int64_t> donePerPoint;  // done runs of each point, in point order
    std::string sweepFile;
    std::string started;
    // After run --precision: its METRIC=HALF_WIDTH, and the sweep file's replicates that its
    // rule starts from.
    std::optional<std::string> precision;
    std::int64_t firstReplicates = 0;
  };

  // A point's values, in the order of kParameters.
  struct Point {
    std::int64_t point = 0;
    std::vector<Cell> parameters;
  };

  // A done run's metrics beside its point's values.
  struct DoneRun {
    std::int64_t point = 0;
    std::int64_t replicate = 0;
    std::int64_t seed = 0;
    std::vector<Cell> parameters;  // in the order of kParameters
    MetricValues metrics;
  };

  // Creates the database for the plan in one transaction, or opens one made from the same
  // plan, and holds the writer's DatabaseLock on it until it goes; it goes as one file, out
  // of WAL mode, when no reader holds it open. Refuses, leaving the file untouched, a file
  // that is not a Quillmere sweep database of this format, one of another plan, and one
  // whose rows disagree with its plan (see checkAgainst).
  // A file that only extends the held sweep (more replicates, more values of a swept
  // parameter, more samples of a sobol or morris design) grows it: the done runs are kept,
  // renumbered as the file numbers them.
  static ResultStore openForRun(const std::string& path, const SweepPlan& plan);
  // After openForRun grew the sweep: the done runs kept.
  std::optional<std::int64_t> keptRuns() const { return keptRuns_; }
  // Read-only: nothing is written to the file, and no lock is taken.
  static ResultStore openForReading(const std::string& path);

  ResultStore(ResultStore&&) noexcept;
  ~ResultStore();

  // Marks the sweep as run to a precision (see Status::precision).
  void setPrecision(const std::string& precision, std::int32_t firstReplicates);

  // Runs of 0 .. total-1 with no done row, in order.
  std::vector<std::int64_t> runsToDo(std::int64_t total);
  // Replaces any earlier row of the run, with its series and groups, in one transaction. A
  // failed run keeps its message and no metrics.
  void write(const RunResult& result);

  Status status();
  // The swept option names, in the sweep file's order.
  std::vector<std::string> swept();
  // The column names, then each row. Runs come with their point's parameters, the swept
  // ones first (see selectRunsWithParametersSql).
  void read(Table table, const std::function<void(const std::vector<std::string>&)>& header,
            const std::function<void(const std::vector<Cell>&)>& row);
  // Runs `reads` in one read transaction: whatever a writer commits meanwhile, every read in
  // it sees the database as the first one found it.
  void readAsOne(const std::function<void()>& reads);
  // Every point, in order.
  std::vector<Point> points();
  // Every done run, in point and replicate order.
  void readDoneRuns(const std::function<void(const DoneRun&)>& take);
  // The run's seed and its point's columns by name; nothing when the run has no row.
  std::vector<std::pair<std::string, Cell>> runDefinition(std::int64_t run);

  // Refuses a database whose rows are not the plan's, naming the first such row: a point
  // whose values the plan does not give it, a run the plan does not have, and a run whose
  // point, replicate or seed are not those that its number gives.
  void checkAgainst(const SweepPlan& plan);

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
  ResultStore(std::unique_ptr<Connection> db, std::unique_ptr<DatabaseLock> lock);

  std::unique_ptr<DatabaseLock> lock_;  // a writer's; outlives the connection
  std::unique_ptr<Connection> db_;
  std::unique_ptr<Statements> statements_;  // goes before the connection closes
  std::optional<std::int64_t> keptRuns_;
};

}  // namespace quillmere
