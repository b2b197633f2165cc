// A database written before a parameter's row was added: read with the row's default, and
// given the column by the first run that writes to it.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/FileText.h"
#include "support/SqliteFile.h"
#include "support/TempFolder.h"
#include "sweep/plan/SweepFile.h"
#include "sweep/store/ResultStore.h"
#include "sweep/store/StoreError.h"

namespace quillmere {
namespace {

namespace fs = std::filesystem;
using test::executeSql;
using test::queryColumn;
using test::readFile;

// Numbers go through `std::to_string`, so a real cell shows six decimals (3.0 becomes "3.000000")
// while an integer 3 stays "3"; a comparison of these texts therefore tells the two types apart.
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
        // The row is appended empty and then filled through `rows.back()`. The header took index
        // 0, so the first data row is at index 1.
        rows.emplace_back();
        for (const Cell& cell : cells) rows.back().push_back(cellText(cell));
      });
  return rows;
}

class ParameterColumnsTest : public ::testing::Test {
 protected:
  // `whole` holds the sweep as this program writes it; `older` the same runs without the
  // column of `cows`, as a program before that row would have written them.
  void SetUp() override {
    {
      // The inner block destroys the store before the file is copied, so `older` starts from a
      // database that nothing holds open.
      ResultStore store = ResultStore::openForRun(whole.string(), plan);
      for (std::int64_t run = 0; run < 4; ++run) store.write(resultOf(run));
    }
    fs::copy_file(whole, older);
    std::string view =
        queryColumn(older, "SELECT sql FROM sqlite_schema WHERE name = 'runs_with_parameters'")[0];
    // The view's text must contain exactly this fragment: if `find` returned `npos`, `erase` would
    // throw `std::out_of_range` and the setup would fail.
    view.erase(view.find(", p.\"cows\""), std::string(", p.\"cows\"").size());
    // SQLite refuses to drop a column that a view still uses, so the view goes first and is
    // created again from its edited text.
    executeSql(older,
               "DROP VIEW runs_with_parameters; ALTER TABLE points DROP COLUMN cows; " + view);
    ASSERT_EQ(queryColumn(older,
                          "SELECT count(*) FROM pragma_table_info('points') "
                          "WHERE name = 'cows'"),
              std::vector<std::string>{"0"});
  }

  RunResult resultOf(std::int64_t run) const {
    RunResult result;
    result.run = run;
    // The 2 here and in the next line repeats the plan's `replicates = 2`: run 3 is point 1,
    // replicate 1. Change them together.
    result.point = static_cast<std::int32_t>(run / 2);
    result.replicate = static_cast<std::int32_t>(run % 2);
    result.seed = plan.seed(run);
    result.metrics.fill(0.25);
    result.series = {{0, 0.25, 0.25, 0.5, 1.0}, {10, 0.1, 0.2, 0.7, 2.0}};
    result.groups = {{19, 0, 0.2, 0.3, 0.5, 4.0}, {19, 1, 0.1, 0.1, 0.8, 3.0}};
    return result;
  }

  // `folder` has to stay above the two paths, whose initialisers use it; members are initialised
  // in the order they are declared.
  const test::TempFolder folder;
  const fs::path whole = folder.path() / "whole.sqlite";
  const fs::path older = folder.path() / "older.sqlite";
  // Two migration values with two replicates give the four runs of `SetUp`. `cows` is not named,
  // so its cells hold the default.
  const SweepPlan plan = parseSweepFile(
      "generations = 20\nreplicates = 2\n[parameters]\nmigration = [0.1, 0.2]\ngroups = 2\n",
      "s.toml");
};

TEST_F(ParameterColumnsTest, ReadersSeeTheMissingColumnAtItsDefaultAndWriteNothing) {
  const std::string before = readFile(older);
  for (const ResultStore::Table table : {ResultStore::Table::Points, ResultStore::Table::Runs}) {
    // The header row is compared too, so the missing column has to appear under its name and in
    // its usual place.
    EXPECT_EQ(tableOf(older, table), tableOf(whole, table));
  }
  EXPECT_EQ(tableOf(older, ResultStore::Table::Points)[1][10], "3.000000");  // cows' default
  EXPECT_EQ(readFile(older), before);
}

TEST_F(ParameterColumnsTest, ARunAddsTheColumnWithItsDefaultOnce) {
  // The temporary store is gone at the end of this statement. Run 1 belongs to point 0, yet both
  // points must have the default afterwards.
  ResultStore::openForRun(older.string(), plan).write(resultOf(1));
  EXPECT_EQ(queryColumn(older, "SELECT typeof(cows) || ' ' || cows FROM points ORDER BY point"),
            (std::vector<std::string>{"real 3.0", "real 3.0"}));
  EXPECT_EQ(queryColumn(older, "SELECT count(*) FROM runs_with_parameters WHERE cows = 3"),
            std::vector<std::string>{"4"});
  for (const ResultStore::Table table : {ResultStore::Table::Points, ResultStore::Table::Runs}) {
    EXPECT_EQ(tableOf(older, table), tableOf(whole, table));
  }
  // Opened again, nothing is added twice.
  const std::vector<std::string> schema = queryColumn(older, "SELECT sql FROM sqlite_schema");
  ResultStore::openForRun(older.string(), plan);
  EXPECT_EQ(queryColumn(older, "SELECT sql FROM sqlite_schema"), schema);
}

TEST_F(ParameterColumnsTest, ARefusedRunLeavesTheOlderFileAsItWas) {
  const std::string before = readFile(older);
  // This plan differs from the fixture's in `generations` alone, 30 instead of 20.
  const SweepPlan other = parseSweepFile(
      "generations = 30\nreplicates = 2\n[parameters]\nmigration = [0.1, 0.2]\ngroups = 2\n",
      "s.toml");
  EXPECT_THROW(ResultStore::openForRun(older.string(), other), StoreError);
  // Byte equality means that the refused opening may not leave the added column behind.
  EXPECT_EQ(readFile(older), before);
}

}  // namespace
}  // namespace quillmere
