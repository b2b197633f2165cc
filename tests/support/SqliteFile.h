// SQLite files read and changed with SQLite alone, as another program would: for checking what
// a program stored, and for altering a file behind its back.
#pragma once

#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace quillmere::test {

// A statement SQLite refused or could not finish, with SQLite's words and the statement.
class SqliteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Runs the statements on the database, making the file if it is not there.
void executeSql(const std::filesystem::path& database, const std::string& sql);

// The first cell of each row of a query on the database opened for reading only: text as it
// is, whole numbers in decimal, other numbers with every digit, NULL as "NULL".
std::vector<std::string> queryColumn(const std::filesystem::path& database, const std::string& sql);

// Everything the database holds, as text: its schema, then each table by name with its
// columns' names and its rows in the order of their columns, each cell as queryColumn gives
// it. A table or a column ("table.column") named in `leftOut` is not read.
std::string tablesText(const std::filesystem::path& database,
                       const std::set<std::string>& leftOut = {});

}  // namespace quillmere::test
