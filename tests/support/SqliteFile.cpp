// One connection per call, every step checked. A program writing the file at the same time
// holds SQLite's lock for a moment; a call waits for it within kPatience.
#include "support/SqliteFile.h"

#include <sqlite3.h>

#include <cstdio>
#include <functional>

#include "support/Waiting.h"

namespace quillmere::test {

namespace {

namespace fs = std::filesystem;

// A name ('"') or a string (\'\'') in SQL's quotes.
std::string quoted(const std::string& text, char mark) {
  std::string sql(1, mark);
  // Doubling the mark keeps it inside the quotes: it's becomes 'it''s'.
  for (const char c : text) sql += c == mark ? std::string(2, c) : std::string(1, c);
  return sql + mark;
}

std::string lineOf(const std::vector<std::string>& cells) {
  std::string line;
  // Every cell is closed, not separated, so an empty last cell still shows: "1" and "" give "1||".
  for (const std::string& cell : cells) line += cell + "|";
  return line + "\n";
}

std::string cellText(sqlite3_stmt* query, int column) {
  // The type is asked for before any conversion, since reading a cell as text may change what
  // SQLite reports as its type.
  switch (sqlite3_column_type(query, column)) {
    case SQLITE_NULL:
      return "NULL";
    case SQLITE_FLOAT: {
      char number[32];
      // 17 significant digits tell any two doubles apart, where fewer could print neighbours
      // alike. The longest such number takes 24 characters, so 32 bytes hold it with its end mark.
      std::snprintf(number, sizeof number, "%.17g", sqlite3_column_double(query, column));
      return number;
    }
    default: {
      // Integers arrive here too, as decimal text. The text is fetched before its size, because
      // the size must be that of the converted text; passing it on keeps zero bytes within a cell.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(query, column));
      return {text, static_cast<std::size_t>(sqlite3_column_bytes(query, column))};
    }
  }
}

class Connection {
 public:
  Connection(const fs::path& path, int flags) {
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
      // SQLite hands out a connection even when opening fails. The message is copied from it
      // before it is closed, and it is closed here because the destructor does not run for a
      // constructor that throws.
      const std::string message = sqlite3_errmsg(db_);
      sqlite3_close(db_);
      throw SqliteError("cannot open " + path.string() + ": " + message);
    }
    // 120 seconds become 120000 ms, the time a locked call retries before it fails.
    sqlite3_busy_timeout(db_, static_cast<int>(std::chrono::milliseconds(kPatience).count()));
  }
  ~Connection() { sqlite3_close(db_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void execute(const std::string& sql) const {
    char* message = nullptr;
    const int status = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
    // The message belongs to SQLite: it is copied, then freed, and only then may the throw leave
    // the function. Statements ahead of the failing one keep their effect unless the SQL opened a
    // transaction.
    const std::string text = message ? message : "";
    sqlite3_free(message);
    if (status != SQLITE_OK) throw SqliteError(text + " in " + sql);
  }

  // Hands each row of the query to `row` as its cells' texts.
  void query(const std::string& sql,
             const std::function<void(const std::vector<std::string>&)>& row) const {
    sqlite3_stmt* statement = nullptr;
    // A failed prepare leaves `statement` null, so there is nothing to finalize before the throw.
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
      throw error(sql);
    }
    int status;
    while ((status = sqlite3_step(statement)) == SQLITE_ROW) {
      std::vector<std::string> cells;
      for (int c = 0; c < sqlite3_column_count(statement); ++c) {
        cells.push_back(cellText(statement, c));
      }
      row(cells);
    }
    // Taken before the finalize, while the connection's message still belongs to the last step. It
    // is built after a success too and then simply dropped.
    const SqliteError failure = error(sql);
    sqlite3_finalize(statement);
    if (status != SQLITE_DONE) throw failure;
  }

  std::vector<std::string> column(const std::string& sql) const {
    std::vector<std::string> values;
    query(sql, [&](const std::vector<std::string>& cells) { values.push_back(cells.at(0)); });
    return values;
  }

 private:
  SqliteError error(const std::string& sql) const {
    return SqliteError(std::string(sqlite3_errmsg(db_)) + " in " + sql);
  }

  sqlite3* db_ = nullptr;
};

// The names and the rows of one table, without the columns left out.
std::string tableText(const Connection& db, const std::string& table,
                      const std::set<std::string>& leftOut) {
  std::vector<std::string> names;
  std::string columns, order;
  for (const std::string& name :
       db.column("SELECT name FROM pragma_table_info(" + quoted(table, '\'') + ")")) {
    if (leftOut.contains(table + "." + name)) continue;
    const std::string separator = names.empty() ? "" : ", ";
    names.push_back(name);
    columns += separator + quoted(name, '"');
    // The size after the push is the column's position in the SELECT, counted from 1. For k, v, w
    // without b.v the query selects "k", "w" and orders by 1, 2, so the order rows were written in
    // does not show.
    order += separator + std::to_string(names.size());
  }
  std::string text = "table " + table + "\n" + lineOf(names);
  db.query("SELECT " + columns + " FROM " + quoted(table, '"') + " ORDER BY " + order,
           [&](const std::vector<std::string>& cells) { text += lineOf(cells); });
  return text;
}

}  // namespace

void executeSql(const fs::path& database, const std::string& sql) {
  // The connection is a temporary that closes at the end of this statement, so the file is free
  // again when the caller goes on.
  Connection(database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE).execute(sql);
}

std::vector<std::string> queryColumn(const fs::path& database, const std::string& sql) {
  // Opened for reading only, a missing file is an error instead of a new empty database, and a
  // statement that writes is refused.
  return Connection(database, SQLITE_OPEN_READONLY).column(sql);
}

std::string tablesText(const fs::path& database, const std::set<std::string>& leftOut) {
  const Connection db(database, SQLITE_OPEN_READONLY);
  std::string text;
  // An index SQLite made by itself has no SQL of its own and shows as "NULL".
  db.query("SELECT type, name, sql FROM sqlite_schema ORDER BY type, name",
           [&](const std::vector<std::string>& cells) { text += lineOf(cells); });
  for (const std::string& table :
       db.column("SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name")) {
    // Only the rows are skipped: the schema lines above still name a table that is left out.
    if (!leftOut.contains(table)) text += tableText(db, table, leftOut);
  }
  return text;
}

}  // namespace quillmere::test
