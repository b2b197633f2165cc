// SQLite files read and changed with SQLite alone: cells as exact text, every table in a fixed
// order whatever order its rows were written in, and refusals that name SQLite's reason.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/FileText.h"
#include "support/SqliteFile.h"
#include "support/TempFolder.h"

namespace quillmere::test {
namespace {

class SqliteFileTest : public ::testing::Test {
 protected:
  // Declared before `database`, which is built from it; members are initialised in this order.
  // Each test gets a new fixture and so an empty folder.
  const TempFolder folder;
  const std::filesystem::path database = folder.path() / "d.sqlite";
};

TEST_F(SqliteFileTest, CellsReadBackAsExactText) {
  // The column has no type, so each value keeps the kind it was written as: 3 stays a whole number
  // and reads back as "3".
  executeSql(database,
             "CREATE TABLE t (a); INSERT INTO t VALUES (0.1), (3), ('x y'), (NULL), (1e300)");
  EXPECT_EQ(queryColumn(database, "SELECT a FROM t ORDER BY rowid"),
            (std::vector<std::string>{"0.10000000000000001", "3", "x y", "NULL",
                                      "1.0000000000000001e+300"}));
  // Only the first cell of a row is returned; the second column is there to be ignored.
  EXPECT_EQ(queryColumn(database, "SELECT count(*), 'second column' FROM t"),
            std::vector<std::string>{"5"});
  // No rows is an empty list, not a failure.
  EXPECT_EQ(queryColumn(database, "SELECT a FROM t WHERE a = 7"), std::vector<std::string>{});
}

TEST_F(SqliteFileTest, TablesTextOrdersRowsAndLeavesOutWhatItIsTold) {
  executeSql(database,
             "CREATE TABLE b (k INTEGER, v REAL, w TEXT); CREATE TABLE a (x);"
             "INSERT INTO b VALUES (2, 0.5, 'late'), (1, 0.25, NULL), (2, 0.125, 'early');"
             "INSERT INTO a VALUES ('only')");
  // Table a comes first although b was made first: the schema is ordered by type and name.
  const std::string schema =
      "table|a|CREATE TABLE a (x)|\n"
      "table|b|CREATE TABLE b (k INTEGER, v REAL, w TEXT)|\n";
  // The two rows with k = 2 tie on the first column, so v decides: 0.125 before 0.5, against the
  // order they were inserted in.
  EXPECT_EQ(tablesText(database), schema +
                                      "table a\nx|\nonly|\n"
                                      "table b\nk|v|w|\n1|0.25|NULL|\n2|0.125|early|\n"
                                      "2|0.5|late|\n");
  // Without v the tie falls to w, "early" before "late". Table a loses its rows but keeps its
  // schema line.
  EXPECT_EQ(tablesText(database, {"a", "b.v"}),
            schema + "table b\nk|w|\n1|NULL|\n2|early|\n2|late|\n");
  // Rows written in another order, or a value changed, tell the files apart.
  const std::filesystem::path other = folder.path() / "other.sqlite";
  executeSql(other,
             "CREATE TABLE b (k INTEGER, v REAL, w TEXT); CREATE TABLE a (x);"
             "INSERT INTO b VALUES (2, 0.125, 'early'), (1, 0.25, NULL), (2, 0.5, 'late');"
             "INSERT INTO a VALUES ('only')");
  EXPECT_EQ(tablesText(other), tablesText(database));
  // The new value is the double next above 0.5. Printed with 15 digits both would read 0.5; 17
  // digits show the change.
  executeSql(other, "UPDATE b SET v = 0.5000000000000001 WHERE w = 'late'");
  EXPECT_NE(tablesText(other), tablesText(database));
  // The files differ only in b.v, so leaving it out makes them equal again.
  EXPECT_EQ(tablesText(other, {"b.v"}), tablesText(database, {"b.v"}));
}

TEST_F(SqliteFileTest, FailuresThrowWithSqlitesReason) {
  const struct {
    std::function<void()> call;
    std::string message;
  } cases[] = {
      {[&] { queryColumn(folder.path() / "missing.sqlite", "SELECT 1"); },
       "cannot open " + (folder.path() / "missing.sqlite").string() +
           ": unable to open database file"},
      {[&] { executeSql(database, "CREATE TABLE t (a); INSERT INTO u VALUES (1)"); },
       "no such table: u in CREATE TABLE t (a); INSERT INTO u VALUES (1)"},
      {[&] { queryColumn(database, "SELECT a FROM u"); }, "no such table: u in SELECT a FROM u"},
      {[&] { queryColumn(database, "INSERT INTO t VALUES (2)"); },
       "attempt to write a readonly database in INSERT INTO t VALUES (2)"},
  };
  // The order of the cases matters: the second makes the database and its table t before it fails,
  // and the last two open that file.
  for (const auto& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << "no error: " << c.message;
    } catch (const SqliteError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
  // Table t is there because the statement before the failing one took effect; it is empty because
  // the read-only insert was refused.
  EXPECT_EQ(queryColumn(database, "SELECT count(*) FROM t"), std::vector<std::string>{"0"});
  writeFile(folder.path() / "notes.txt", "not a database\n");
  // SQLite opens such a file without complaint and looks at its content only when the first query
  // needs it, so the error comes from the query and not from the constructor.
  EXPECT_THROW(tablesText(folder.path() / "notes.txt"), SqliteError);
}

}  // namespace
}  // namespace quillmere::test
