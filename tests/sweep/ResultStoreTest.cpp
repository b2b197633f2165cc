// The database: its tables made from the parameter and metric tables, whole runs written and
// read back, resume sets, and files that are not this sweep's database of this format
// refused without a byte changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "run/ParameterTable.h"
#include "support/FileText.h"
#include "support/SqliteFile.h"
#include "support/TempFolder.h"
#include "sweep/plan/SweepFile.h"
#include "sweep/store/ResultStore.h"
#include "sweep/store/SweepFormat.h"
#include "sweep/store/SweepSchema.h"

namespace quillmere {
namespace {

namespace fs = std::filesystem;
using test::executeSql;
using test::queryColumn;
using test::readFile;
using test::writeFile;

// The fixture gives every test its own folder and a plan of four runs: two migration values with
// two replicates each. The tests build results with resultOf, write them through a ResultStore,
// and look at the outcome either through the store or with plain SQL on the same file.
class ResultStoreTest : public ::testing::Test {
 protected:
  // Numbers a run as the plan does with two replicates per point: run 3 is point 1, replicate 1. A
  // sweep with another replicate count has to overwrite point and replicate afterwards. The seed
  // comes from the fixture's plan, whichever plan the store was opened with.
  RunResult resultOf(std::int64_t run, bool failed = false) const {
    RunResult result;
    result.run = run;
    result.point = static_cast<std::int32_t>(run / 2);
    result.replicate = static_cast<std::int32_t>(run % 2);
    result.seed = plan.seed(run);
    result.failed = failed;
    result.message = failed ? "went wrong" : "";
    // Metrics are filled in for a failed run too, so NULLs found later for such a run come from
    // the store and not from an empty result.
    result.metrics.fill(0.5);
    if (!failed) {
      // Two series rows and two group rows for each done run, which the row counts in the tests
      // rely on. The groups stand at generation 19, the last of 20 counted from 0.
      result.series = {{0, 0.25, 0.25, 0.5, 1.0}, {10, 0.1, 0.2, 0.7, 2.0}};
      result.groups = {{19, 0, 0.2, 0.3, 0.5, 4.0}, {19, 1, 0.1, 0.1, 0.8, 3.0}};
    }
    return result;
  }

  // The first entry is the header, so a table of n rows gives n + 1 entries. Cells are reduced to
  // "NULL" or "v": this tells whether a value is there, not which one, and tests that need the
  // values call read themselves.
  std::vector<std::vector<std::string>> rows(ResultStore& store, ResultStore::Table table) {
    std::vector<std::vector<std::string>> all;
    store.read(
        table, [&](const std::vector<std::string>& names) { all.push_back(names); },
        [&](const std::vector<Cell>& cells) {
          all.emplace_back();
          for (const Cell& cell : cells) {
            all.back().push_back(std::holds_alternative<std::monostate>(cell) ? "NULL" : "v");
          }
        });
    return all;
  }

  // The columns of the parameter and metric tables, joined by commas.
  static std::string parameterColumnList() {
    std::string list;
    for (const Parameter& parameter : kParameters) {
      if (!list.empty()) list += ',';
      list += parameter.column;
    }
    return list;
  }
  static std::string metricColumnList() {
    std::string list;
    for (const RunMetric& metric : kRunMetrics) {
      if (!list.empty()) list += ',';
      list += metric.name;
    }
    return list;
  }

  // Must stay declared before dir, which is initialised from it; members are set up in the order
  // of their declaration.
  const test::TempFolder folder;
  const fs::path dir = folder.path();
  // A done run records series at generations 0 and 10, and its 2 groups at the end.
  const SweepPlan plan = parseSweepFile(
      "generations = 20\nreplicates = 2\n[parameters]\nmigration = [0.1, 0.2]\ngroups = 2\n",
      "s.toml");
};

TEST_F(ResultStoreTest, ResumeSkipsDoneRunsAndRedoesFailedOnes) {
  const std::string path = (dir / "r.sqlite").string();
  {
    // The block closes this store before the file is opened again. While it lives it holds the
    // lock, and a second openForRun on the path would throw.
    ResultStore store = ResultStore::openForRun(path, plan);
    EXPECT_EQ(store.runsToDo(4), (std::vector<std::int64_t>{0, 1, 2, 3}));
    store.write(resultOf(2));
    store.write(resultOf(0, true));
  }
  ResultStore store = ResultStore::openForRun(path, plan);
  // Run 2 is done and drops out. Run 0 has a row as well, but a failed one, so it is still to do
  // along with 1 and 3, which were never written.
  EXPECT_EQ(store.runsToDo(4), (std::vector<std::int64_t>{0, 1, 3}));
  const ResultStore::Status status = store.status();
  EXPECT_EQ(status.total, 4);
  EXPECT_EQ(status.done, 1);
  EXPECT_EQ(status.failed, 1);
  EXPECT_EQ(status.sweepFile, plan.sweepText);
  // Run 0 now succeeds and takes the place of its failed row, so it leaves the list of runs to do.
  store.write(resultOf(0));
  store.write(resultOf(2));  // written again, not doubled
  EXPECT_EQ(store.runsToDo(4), (std::vector<std::int64_t>{1, 3}));
  // Header plus two series rows for each of runs 0 and 2. Had the second write of run 2 added to
  // its old rows, there would be six rows here and not four.
  EXPECT_EQ(rows(store, ResultStore::Table::Series).size(), 1u + 4u);
  EXPECT_EQ(rows(store, ResultStore::Table::Groups).size(), 1u + 4u);
  EXPECT_EQ(rows(store, ResultStore::Table::Points).size(), 1u + 2u);
  EXPECT_EQ(store.swept(), (std::vector<std::string>{"migration"}));
}

TEST_F(ResultStoreTest, AFailedRunHasItsMessageAndNoMetrics) {
  const std::string path = (dir / "r.sqlite").string();
  ResultStore store = ResultStore::openForRun(path, plan);
  store.write(resultOf(1, true));
  const auto runs = rows(store, ResultStore::Table::Runs);
  ASSERT_EQ(runs.size(), 2u);
  // Finds a cell of the one run by its column's name in the header row. The name has to be in the
  // header: for an unknown one, find gives the end and the index would lie past the row.
  const auto cellOf = [&](std::string_view name) {
    return runs[1][static_cast<std::size_t>(std::ranges::find(runs[0], name) - runs[0].begin())];
  };
  EXPECT_EQ(cellOf("message"), "v");
  // The run's parameters belong to its point and not to its result, so they are present even
  // though the run failed.
  EXPECT_EQ(cellOf("migration"), "v");
  for (const RunMetric& metric : kRunMetrics) EXPECT_EQ(cellOf(metric.name), "NULL");
}

TEST_F(ResultStoreTest, ANewDatabaseIsMarkedAndHasAColumnPerParameterAndMetric) {
  const std::string path = (dir / "r.sqlite").string();
  std::string started;
  {
    ResultStore store = ResultStore::openForRun(path, plan);
    started = store.status().started;
    std::vector<std::string> points{"point"};
    for (const Parameter& parameter : kParameters) points.emplace_back(parameter.column);
    EXPECT_EQ(rows(store, ResultStore::Table::Points).front(), points);
    std::vector<std::string> runs{"run",    "point",   "replicate", "seed",
                                  "status", "message", "seconds",   "host"};
    for (const RunMetric& metric : kRunMetrics) runs.emplace_back(metric.name);
    // Asked of the table itself, which holds a run's own columns and no parameters. Reading
    // Table::Runs through the store adds the parameters of the point.
    EXPECT_EQ(queryColumn(path, "SELECT name FROM pragma_table_info('runs')"), runs);
  }
  EXPECT_EQ(queryColumn(path, "PRAGMA application_id"), std::vector<std::string>{"1364544589"});
  EXPECT_EQ(queryColumn(path, "PRAGMA user_version"), std::vector<std::string>{"4"});
  // The version is kept twice, in user_version and in the text of the sweep row, and both have to
  // move together with kSweepFormatVersion.
  EXPECT_EQ(queryColumn(path, "SELECT format FROM sweep"),
            std::vector<std::string>{"quillmere-sweep 4"});
  // Opened again for the same sweep, nothing is made anew.
  const std::vector<std::string> schema = queryColumn(path, "SELECT sql FROM sqlite_schema");
  // Guards the comparison below, which would also hold between two empty lists.
  ASSERT_EQ(schema.size(), 7u);
  // The store is a temporary, closed at the end of this statement, so the queries that follow see
  // the file after a complete second session.
  ResultStore::openForRun(path, plan).write(resultOf(0));
  EXPECT_EQ(queryColumn(path, "SELECT sql FROM sqlite_schema"), schema);
  EXPECT_EQ(ResultStore::openForReading(path).status().started, started);
}

// The format version follows the schema: every schema a version has stood for, by the FNV-1a
// digest of its statements without the columns of the parameter and metric tables. A
// database may lack the column of a row added after it was written (it reads a parameter at
// its default and a metric as missing), so rows change no format. Any other change does
// (another table or fixed column, another type): the version goes up with it and its digest
// is added here, so that no database of an older schema is read as if it had the new one.
TEST(SweepFormatTest, TheFormatVersionFollowsTheSchema) {
  const std::map<std::int32_t, std::uint64_t> digestOfFormat{{4, 0x39347236ddadf1b8ULL}};
  // Takes out the first occurrence with its separator and leaves a text without it as it is. Every
  // column can therefore be tried on every statement, whichever of them lists it.
  const auto erase = [](std::string& text, const std::string& part) {
    if (const auto at = text.find(part); at != std::string::npos) text.erase(at, part.size());
  };
  std::uint64_t digest = 0xCBF29CE484222325ULL;
  for (std::string statement : sweepSchema()) {
    for (const Parameter& parameter : kParameters) {
      // A column appears in two shapes: as a definition on its own line in a table, and qualified
      // by p (r for metrics) in a select list. Both must go, or adding a parameter would change
      // the digest.
      erase(statement, ",\n  " + parameterColumnDefinition(parameter));
      erase(statement, ", " + qualified("p", parameter.column));
    }
    for (const RunMetric& metric : kRunMetrics) {
      erase(statement, ",\n  " + metricColumnDefinition(metric));
      erase(statement, ", " + qualified("r", metric.name));
    }
    // The added newline marks where a statement ends, so text moved from one statement to the next
    // changes the digest.
    for (const char c : statement + "\n") {
      // FNV-1a takes the xor before the multiplication, which wraps at 64 bits. The cast keeps a
      // byte above 0x7F from being sign-extended into the upper bits where char is signed.
      digest = (digest ^ static_cast<unsigned char>(c)) * 0x100000001B3ULL;
    }
  }
  // Stops the test for a version without an entry, for which at() on the next line would throw.
  ASSERT_TRUE(digestOfFormat.contains(kSweepFormatVersion));
  EXPECT_EQ(digest, digestOfFormat.at(kSweepFormatVersion))
      << "the schema changed: raise kSweepFormatVersion and add its digest " << std::hex << digest;
}

// The export and the view put each run beside its point's parameters: the export with the
// swept ones first, in the sweep file's order, the view in the order of the parameter table.
TEST_F(ResultStoreTest, RunsComeWithTheirPointsParameters) {
  const std::string path = (dir / "r.sqlite").string();
  const SweepPlan swept = parseSweepFile(
      "generations = 20\n[parameters]\nconformism = [1, 3]\ngame = [\"punishment\", "
      "\"property\"]\n",
      "s.toml");
  ResultStore store = ResultStore::openForRun(path, swept);
  // Written in descending order on purpose: the rows are expected as 1, then 3, so the order comes
  // from the read and not from the writes.
  for (const std::int64_t run : {3, 1}) {
    RunResult result = resultOf(run);
    // This sweep has four points with one replicate each, so the run number is the point number.
    // The later parameter varies fastest: run 1 is conformism 1 with property, run 3 is conformism
    // 3 with property.
    result.point = static_cast<std::int32_t>(run);
    result.replicate = 0;
    store.write(result);
  }
  std::vector<std::string> header{"run", "point", "replicate", "conformism", "game"};
  for (const Parameter& parameter : kParameters) {
    if (parameter.column != "conformism" && parameter.column != "game") {
      header.emplace_back(parameter.column);
    }
  }
  for (const char* name : {"seed", "status", "message", "seconds", "host"}) header.push_back(name);
  for (const RunMetric& metric : kRunMetrics) header.emplace_back(metric.name);
  std::vector<std::vector<Cell>> cells;
  store.read(
      ResultStore::Table::Runs,
      [&](const std::vector<std::string>& names) { EXPECT_EQ(names, header); },
      [&](const std::vector<Cell>& row) { cells.push_back(row); });
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[0][0], Cell(std::int64_t{1}));
  // Cell equality compares the type held as well as the value: conformism comes back as a double
  // although the sweep file writes it as an integer.
  EXPECT_EQ(cells[0][3], Cell(1.0));
  EXPECT_EQ(cells[0][4], Cell(std::string("property")));
  EXPECT_EQ(cells[1][0], Cell(std::int64_t{3}));
  EXPECT_EQ(cells[1][3], Cell(3.0));
  EXPECT_EQ(cells[1][4], Cell(std::string("property")));

  EXPECT_EQ(
      queryColumn(path, "SELECT group_concat(name) FROM pragma_table_info('runs_with_parameters')"),
      std::vector<std::string>{"run,point,replicate," + std::string(parameterColumnList()) +
                               ",seed,status,message,seconds,host," + metricColumnList()});
  // SQLite writes a real as 1.0 when it joins it to text, so this also shows the column's type.
  // The seeds are those of the fixture's plan, since resultOf took them from there.
  EXPECT_EQ(queryColumn(path,
                        "SELECT run || ' ' || game || ' ' || conformism || ' ' || seed || ' ' || "
                        "punisher_leads FROM runs_with_parameters ORDER BY run"),
            (std::vector<std::string>{"1 property 1.0 " + std::to_string(plan.seed(1)) + " 0.5",
                                      "3 property 3.0 " + std::to_string(plan.seed(3)) + " 0.5"}));
}

TEST_F(ResultStoreTest, AMetricWithoutAValueIsNullAndReadsBackAsNothing) {
  const std::string path = (dir / "r.sqlite").string();
  RunResult written = resultOf(3);
  const std::size_t sd = metricIndex(*findMetric("payoff_sd"));
  // An empty metric in a run that is done, as opposed to the failed run below, which loses all of
  // its metrics.
  written.metrics[sd].reset();
  ResultStore store = ResultStore::openForRun(path, plan);
  store.write(written);
  store.write(resultOf(1, true));
  // quote() turns a NULL into the text NULL, so it can be compared as a string. Ordered by run,
  // the failed run 1 comes first: payoff_sd is NULL for both runs, payoff_mean just for run 1.
  EXPECT_EQ(queryColumn(path, "SELECT quote(payoff_sd) FROM runs ORDER BY run"),
            (std::vector<std::string>{"NULL", "NULL"}));
  EXPECT_EQ(queryColumn(path, "SELECT quote(payoff_mean) FROM runs ORDER BY run"),
            (std::vector<std::string>{"NULL", "0.5"}));
  const std::optional<RunResult> read = store.result(3);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->metrics, written.metrics);
  EXPECT_EQ(read->series, written.series);
  const std::optional<RunResult> failed = store.result(1);
  ASSERT_TRUE(failed.has_value());
  for (const MetricValue& metric : failed->metrics) EXPECT_FALSE(metric.has_value());

  std::vector<ResultStore::DoneRun> done;
  store.readDoneRuns([&](const ResultStore::DoneRun& run) { done.push_back(run); });
  // Two runs were written, but the failed one is not handed to the callback. The one that remains
  // is run 3, hence point 1.
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0].point, 1);
  EXPECT_EQ(done[0].metrics, written.metrics);
  EXPECT_EQ(done[0].parameters[4], Cell(0.2));  // migration of point 1
}

// The lock is flock(2) on the file, which two opens in one process take apart as well.
TEST_F(ResultStoreTest, ADatabaseOpenForRunIsInUseForEveryOtherWriterAndClosesAsOneFile) {
  const std::string path = (dir / "r.sqlite").string();
  {
    ResultStore store = ResultStore::openForRun(path, plan);
    store.write(resultOf(0));
    // The journal mode is a property of the file: WAL while a run has it open, so that the reader
    // below can work beside the writer, and back to delete once the store is closed.
    EXPECT_EQ(queryColumn(path, "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    try {
      ResultStore::openForRun(path, plan);
      ADD_FAILURE() << "opened twice";
    } catch (const StoreError& error) {
      // A database in use is Failed and not Refused: the file itself is acceptable, and the same
      // call succeeds below once the first store is gone.
      EXPECT_EQ(error.kind(), StoreError::Kind::Failed);
      EXPECT_EQ(std::string(error.what()), "'" + path + "' is in use by another run");
    }
    EXPECT_EQ(ResultStore::openForReading(path).status().done, 1);
  }
  EXPECT_EQ(queryColumn(path, "PRAGMA journal_mode"), std::vector<std::string>{"delete"});
  // Counts the files in the folder: a -wal or -shm file left behind would make it more than one,
  // and copying the database alone could then miss data.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  EXPECT_EQ(ResultStore::openForRun(path, plan).runsToDo(4), (std::vector<std::int64_t>{1, 2, 3}));
}

TEST_F(ResultStoreTest, FilesOfAnyOtherKindAreRefusedUntouched) {
  const std::string sweep = (dir / "sweep.sqlite").string();
  {
    ResultStore store = ResultStore::openForRun(sweep, plan);
    // The store has to be closed before the copies below are made, so that the whole sweep is in
    // the one file they are taken from.
    store.write(resultOf(0));
  }
  const std::string text = (dir / "notes.txt").string();
  writeFile(text, "generation,share\n1,0.5\n");
  const std::string other = (dir / "other.sqlite").string();
  // Has a table of the right name but not the mark, so the name of the table is not enough to be
  // accepted.
  executeSql(other, "CREATE TABLE sweep (x); INSERT INTO sweep VALUES (1)");
  const std::string corrupted = (dir / "corrupted.sqlite").string();
  std::string bytes = readFile(sweep);
  // An SQLite header is 100 bytes long and starts with a 16-byte signature. The signature stays
  // and the rest is overwritten, so the file still looks like a database to a check of its first
  // bytes.
  for (std::size_t i = 16; i < 100; ++i) bytes[i] = static_cast<char>(0xA5);
  writeFile(corrupted, bytes);
  const std::string cut = (dir / "cut.sqlite").string();
  // Keeps the signature too, but ends in the middle of the header.
  writeFile(cut, readFile(sweep).substr(0, 50));
  // Copies of the sweep with another program's mark, or of another format.
  const auto altered = [&](const char* name, const std::string& sql) {
    const std::string path = (dir / name).string();
    fs::copy_file(sweep, path);
    executeSql(path, sql);
    return path;
  };
  const std::string foreign = altered("foreign.sqlite", "PRAGMA application_id = 7");
  const std::string newer = altered("newer.sqlite", "PRAGMA user_version = 5");
  const std::string older = altered("older.sqlite", "PRAGMA user_version = 3");
  const std::string first = altered("first.sqlite",
                                    "PRAGMA application_id = 0; PRAGMA user_version = 0; "
                                    "UPDATE sweep SET format = 'quillmere-sweep 1'");
  const std::string damaged = altered("damaged.sqlite", "DELETE FROM sweep");
  // The stored text now says 21 generations while the runs were made with 20. The file is opened
  // with the original plan, so the mismatch lies within the database itself.
  const std::string edited = altered(
      "edited.sqlite",
      "UPDATE sweep SET sweep_file = replace(sweep_file, 'generations = 20', 'generations = 21')");

  const SweepPlan another = parseSweepFile("generations = 21\n", "t.toml");
  const struct {
    std::string path;
    const SweepPlan& plan;
    std::string message;
    // False leaves out the reading half of the loop. Those two cases turn on the plan, either the
    // stored or the given one, and openForReading is given none.
    bool readersRefuse = true;
  } cases[] = {
      {text, plan, text + " is not a Quillmere sweep database"},
      {other, plan, other + " is not a Quillmere sweep database"},
      {corrupted, plan, corrupted + " is not a Quillmere sweep database"},
      {cut, plan, cut + " is not a Quillmere sweep database"},
      {foreign, plan, foreign + " is not a Quillmere sweep database"},
      {newer, plan,
       newer + " is a Quillmere sweep database of format 5; this program reads format 4"},
      {older, plan,
       older + " is a Quillmere sweep database of format 3; this program reads format 4"},
      {first, plan,
       first + " is a Quillmere sweep database of format 1; this program reads format 4"},
      {damaged, plan, damaged + " is damaged: its sweep table has no row describing the sweep"},
      {edited, plan,
       edited + ": its stored sweep file does not give the plan its runs were made from; it was "
                "changed outside quillmere-sweep",
       false},
      {sweep, another,
       sweep + " holds a sweep this file does not only extend: generations changed from 20 to "
               "21; give another --db",
       false},
  };
  for (const auto& c : cases) {
    // The whole file is compared, not just its rows. Switching a database to WAL already rewrites
    // bytes of its header, so openForRun must finish its checks before it changes the journal
    // mode.
    const std::string before = readFile(c.path);
    try {
      ResultStore::openForRun(c.path, c.plan);
      ADD_FAILURE() << "opened " << c.path;
    } catch (const StoreError& error) {
      EXPECT_EQ(error.kind(), StoreError::Kind::Refused) << c.path;
      EXPECT_EQ(std::string(error.what()), c.message);
    }
    EXPECT_EQ(readFile(c.path), before) << c.path;
    if (c.readersRefuse) {
      try {
        ResultStore::openForReading(c.path);
        ADD_FAILURE() << "read " << c.path;
      } catch (const StoreError& error) {
        EXPECT_EQ(error.kind(), StoreError::Kind::Refused) << c.path;
        EXPECT_EQ(std::string(error.what()), c.message);
      }
      EXPECT_EQ(readFile(c.path), before) << c.path;
    }
  }
}

}  // namespace
}  // namespace quillmere
