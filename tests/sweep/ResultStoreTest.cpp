// The database: whole runs written and read back, resume sets, and files that are not this
// sweep's database refused without a byte changed.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "sweep/store/ResultStore.h"
#include "sweep/plan/SweepFile.h"

namespace quillmere {
namespace {

namespace fs = std::filesystem;

class ResultStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / "quillmere-sweep-store" /
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir);
    fs::create_directories(dir);
  }

  static std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  static RunResult resultOf(std::int64_t run, bool failed = false) {
    RunResult result;
    result.run = run;
    result.point = static_cast<std::int32_t>(run / 2);
    result.replicate = static_cast<std::int32_t>(run % 2);
    result.seed = 100 + static_cast<std::int32_t>(run);
    result.failed = failed;
    result.message = failed ? "went wrong" : "";
    result.metrics.fill(0.5);
    if (!failed) {
      result.series = {{0, 0.25, 0.25, 0.5, 1.0}, {10, 0.1, 0.2, 0.7, 2.0}};
      result.groups = {{19, 0, 0.2, 0.3, 0.5, 4.0}, {19, 1, 0.1, 0.1, 0.8, 3.0}};
    }
    return result;
  }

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

  fs::path dir;
  const SweepPlan plan = parseSweepFile(
      "generations = 20\nreplicates = 2\n[parameters]\nmigration = [0.1, 0.2]\n", "s.toml");
};

TEST_F(ResultStoreTest, ResumeSkipsDoneRunsAndRedoesFailedOnes) {
  const std::string path = (dir / "r.sqlite").string();
  {
    ResultStore store = ResultStore::openForRun(path, plan);
    EXPECT_EQ(store.runsToDo(4), (std::vector<std::int64_t>{0, 1, 2, 3}));
    store.write(resultOf(2));
    store.write(resultOf(0, true));
  }
  ResultStore store = ResultStore::openForRun(path, plan);
  EXPECT_EQ(store.runsToDo(4), (std::vector<std::int64_t>{0, 1, 3}));
  const ResultStore::Status status = store.status();
  EXPECT_EQ(status.total, 4);
  EXPECT_EQ(status.done, 1);
  EXPECT_EQ(status.failed, 1);
  EXPECT_EQ(status.sweepFile, plan.sweepText);
  store.write(resultOf(0));
  store.write(resultOf(2));  // written again, not doubled
  EXPECT_EQ(store.runsToDo(4), (std::vector<std::int64_t>{1, 3}));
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
  EXPECT_EQ(runs[0][5], "message");
  EXPECT_EQ(runs[1][5], "v");
  EXPECT_EQ(runs[0][8], "grabber_share_mean");
  EXPECT_EQ(runs[1][8], "NULL");
}

TEST_F(ResultStoreTest, FilesOfAnyOtherKindAreRefusedUntouched) {
  const std::string sweep = (dir / "sweep.sqlite").string();
  {
    ResultStore store = ResultStore::openForRun(sweep, plan);
    store.write(resultOf(0));
  }
  const std::string text = (dir / "notes.txt").string();
  std::ofstream(text) << "generation,share\n1,0.5\n";
  const std::string other = (dir / "other.sqlite").string();
  sqlite3* db = nullptr;
  sqlite3_open(other.c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE sweep (x); INSERT INTO sweep VALUES (1)", nullptr, nullptr,
               nullptr);
  sqlite3_close(db);
  const std::string corrupted = (dir / "corrupted.sqlite").string();
  std::string bytes = bytesOf(sweep);
  for (std::size_t i = 16; i < 100; ++i) bytes[i] = static_cast<char>(0xA5);
  std::ofstream(corrupted, std::ios::binary) << bytes;
  const std::string cut = (dir / "cut.sqlite").string();
  std::ofstream(cut, std::ios::binary) << bytesOf(sweep).substr(0, 50);

  const SweepPlan another = parseSweepFile("generations = 21\n", "t.toml");
  const struct {
    std::string path;
    const SweepPlan& plan;
    std::string message;
  } cases[] = {
      {text, plan, text + " is not a Quillmere sweep database"},
      {other, plan, other + " is not a Quillmere sweep database"},
      {corrupted, plan, corrupted + " is not a Quillmere sweep database"},
      {cut, plan, cut + " is not a Quillmere sweep database"},
      {sweep, another,
       sweep + " holds another sweep (plan " + plan.hash() + ", this file's plan " +
           another.hash() + "); give another --db"},
  };
  for (const auto& c : cases) {
    const std::string before = bytesOf(c.path);
    try {
      ResultStore::openForRun(c.path, c.plan);
      ADD_FAILURE() << "opened " << c.path;
    } catch (const StoreError& error) {
      EXPECT_EQ(error.kind(), StoreError::Kind::Refused) << c.path;
      EXPECT_EQ(std::string(error.what()), c.message);
    }
    EXPECT_EQ(bytesOf(c.path), before) << c.path;
    if (c.path != sweep) {
      EXPECT_THROW(ResultStore::openForReading(c.path), StoreError) << c.path;
      EXPECT_EQ(bytesOf(c.path), before) << c.path;
    }
  }
}

}  // namespace
}  // namespace quillmere
