// A database written before a parameter's row and a metric's row were added: read with the
// parameter's default and the metric missing, and given both columns by the first run that
// writes to it; one holding a parameter this program does not know is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

#include "support/FileText.h"
#include "support/SqliteFile.h"
#include "support/TempFolder.h"
#include "sweep/execute/MetricTable.h"
#include "sweep/plan/SweepFile.h"
#include "sweep/store/ResultStore.h"
#include "sweep/store/StoreError.h"

namespace quillmere {
namespace {

namespace fs = std::filesystem;
using test::executeSql;
using test::queryColumn;
using test::readFile;

std::string cellText(const Cell& cell) {
  return std::visit(
      [](const auto& value) -> std::string {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return "NULL";
        } else if constexpr (std::is_same_v<T, std::string>) {
          return value;
        } else {
          return std::to_string(value);
        }
      },
      cell);
}

// Every cell of a table as the store reads it, header first.
std::vector<std::vector<std::string>> tableOf(const fs::path& path, ResultStore::Table table) {
  ResultStore store = ResultStore::openForReading(path.string());
  std::vector<std::vector<std::string>> rows;
  store.read(
      table, [&](const std::vector<std::string>& names) { rows.push_back(names); },
      [&](const std::vector<Cell>& cells) {
        rows.emplace_back();
        for (const Cell& cell : cells) rows.back().push_back(cellText(cell));
      });
  return rows;
}

class NewerColumnsTest : public ::testing::Test {
 protected:
  // `whole` holds the sweep as this program writes it; `older` the same runs without the
  // columns of `cows` and `warmup_end`, as a program before those rows would have written
  // them.
  void SetUp() override {
    {
      ResultStore store = ResultStore::openForRun(whole.string(), plan);
      for (std::int64_t run = 0; run < 4; ++run) store.write(resultOf(run));
    }
    fs::copy_file(whole, older);
    std::string view =
        queryColumn(older, "SELECT sql FROM sqlite_schema WHERE name = 'runs_with_parameters'")[0];
    for (const std::string column : {", p.\"cows\"", ", r.\"warmup_end\""}) {
      view.erase(view.find(column), column.size());
    }
    executeSql(older,
               "DROP VIEW runs_with_parameters; ALTER TABLE points DROP COLUMN cows; "
               "ALTER TABLE runs DROP COLUMN warmup_end; " +
                   view);
  }

  // `whole`'s table with the metric missing but in the runs given.
  std::vector<std::vector<std::string>> wholeWithoutWarmUp(ResultStore::Table table,
                                                           std::set<std::string> written = {}) {
    std::vector<std::vector<std::string>> rows = tableOf(whole, table);
    const auto column = std::ranges::find(rows[0], "warmup_end") - rows[0].begin();
    for (std::size_t r = 1; r < rows.size(); ++r) {
      if (!written.contains(rows[r][0])) rows[r][static_cast<std::size_t>(column)] = "NULL";
    }
    return rows;
  }

  RunResult resultOf(std::int64_t run) const {
    RunResult result;
    result.run = run;
    result.point = static_cast<std::int32_t>(run / 2);
    result.replicate = static_cast<std::int32_t>(run % 2);
    result.seed = plan.seed(run);
    result.metrics.fill(0.25);
    result.series = {{0, 0.25, 0.25, 0.5, 1.0}, {10, 0.1, 0.2, 0.7, 2.0}};
    result.groups = {{19, 0, 0.2, 0.3, 0.5, 4.0}, {19, 1, 0.1, 0.1, 0.8, 3.0}};
    return result;
  }

  const test::TempFolder folder;
  const fs::path whole = folder.path() / "whole.sqlite";
  const fs::path older = folder.path() / "older.sqlite";
  const SweepPlan plan = parseSweepFile(
      "generations = 20\nreplicates = 2\n[parameters]\nmigration = [0.1, 0.2]\ngroups = 2\n",
      "s.toml");
};

TEST_F(NewerColumnsTest, ReadersSeeTheParameterAtItsDefaultAndTheMetricMissing) {
  const std::string before = readFile(older);
  EXPECT_EQ(tableOf(older, ResultStore::Table::Points), tableOf(whole, ResultStore::Table::Points));
  EXPECT_EQ(tableOf(older, ResultStore::Table::Points)[1][10], "3.000000");  // cows' default
  EXPECT_EQ(tableOf(older, ResultStore::Table::Runs), wholeWithoutWarmUp(ResultStore::Table::Runs));
  EXPECT_EQ(readFile(older), before);
}

TEST_F(NewerColumnsTest, ARunAddsTheColumnsOnceWithTheDefaultAndNothing) {
  ResultStore::openForRun(older.string(), plan).write(resultOf(1));
  EXPECT_EQ(queryColumn(older, "SELECT typeof(cows) || ' ' || cows FROM points ORDER BY point"),
            (std::vector<std::string>{"real 3.0", "real 3.0"}));
  EXPECT_EQ(queryColumn(older, "SELECT run FROM runs WHERE warmup_end IS NOT NULL"),
            std::vector<std::string>{"1"});
  EXPECT_EQ(queryColumn(older, "SELECT count(*) FROM runs_with_parameters WHERE cows = 3"),
            std::vector<std::string>{"4"});
  EXPECT_EQ(tableOf(older, ResultStore::Table::Points), tableOf(whole, ResultStore::Table::Points));
  EXPECT_EQ(tableOf(older, ResultStore::Table::Runs),
            wholeWithoutWarmUp(ResultStore::Table::Runs, {"1"}));
  // Opened again, nothing is added twice.
  const std::vector<std::string> schema = queryColumn(older, "SELECT sql FROM sqlite_schema");
  ResultStore::openForRun(older.string(), plan);
  EXPECT_EQ(queryColumn(older, "SELECT sql FROM sqlite_schema"), schema);
}

// A refused run, or a database from a program that knows a parameter this one does not, is
// left as it was.
TEST_F(NewerColumnsTest, RefusedFilesAreLeftAsTheyWere) {
  const SweepPlan other = parseSweepFile(
      "generations = 30\nreplicates = 2\n[parameters]\nmigration = [0.1, 0.2]\ngroups = 2\n",
      "s.toml");
  const std::string before = readFile(older);
  EXPECT_THROW(ResultStore::openForRun(older.string(), other), StoreError);
  EXPECT_EQ(readFile(older), before);

  executeSql(whole, "ALTER TABLE points ADD COLUMN speed REAL NOT NULL DEFAULT 2");
  const std::string newer = readFile(whole);
  for (const auto& open :
       std::vector<std::function<void()>>{[&] { ResultStore::openForRun(whole.string(), plan); },
                                          [&] { ResultStore::openForReading(whole.string()); }}) {
    try {
      open();
      ADD_FAILURE() << "not refused";
    } catch (const StoreError& error) {
      EXPECT_EQ(error.kind(), StoreError::Kind::Refused);
      EXPECT_NE(std::string(error.what())
                    .find("holds the parameter 'speed', which this program "
                          "does not know"),
                std::string::npos)
          << error.what();
    }
  }
  EXPECT_EQ(readFile(whole), newer);
}

}  // namespace
}  // namespace quillmere
