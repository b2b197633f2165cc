// Opening and closing a sweep's SQLite file, and the words of its failures.
#include "sweep/store/Connection.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>

#include "run/ShownValue.h"
#include "sweep/store/DatabasePath.h"
#include "sweep/store/Statement.h"
#include "sweep/store/StoreError.h"

namespace quillmere {

namespace {

// Bytes 18 and 19 of an SQLite file's header are 2 in WAL mode.
bool inWalMode(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  char header[20] = {};
  return file.read(header, sizeof header) && header[18] == 2 && header[19] == 2;
}

// In WAL mode every reader needs the -shm file; where it is missing and cannot be made,
// SQLite only says it cannot open the file.
std::string cannotOpenWal(const std::string& path) {
  if (!inWalMode(path) || std::filesystem::exists(path + "-shm")) return "";
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty()) folder = ".";
  if (::access(folder.c_str(), W_OK | X_OK) == 0) return "";
  return "it is in WAL mode, so SQLite needs " + quotedPath(path + "-shm") +
         " beside it, which it cannot make (" + std::strerror(errno) +
         "); where it can be written, sqlite3 " + quotedPath(path) +
         " 'PRAGMA journal_mode = DELETE' makes it one file that reads anywhere";
}

// Whether reading the file meets a hot journal that a read-only connection may not roll back.
bool meetsHotJournal(sqlite3* db) {
  return sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) !=
             SQLITE_OK &&
         sqlite3_extended_errcode(db) == SQLITE_READONLY_ROLLBACK;
}

// A writer killed in a rollback-journal transaction (as when it switches the journal mode)
// leaves a hot journal. Rolling it back restores the last committed content, the one a reader
// reads, but needs a connection that may write; where none may, the reader fails and says so.
void rollBackHotJournal(const std::string& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 10000);
    sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
  }
  sqlite3_close(db);
}

}  // namespace

Connection::Connection(std::string path, Access access) : path_(std::move(path)), access_(access) {
  checkDatabasePath(path_);
  const int flags =
      access == Access::Read ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  if (sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw StoreError(StoreError::Kind::Failed, "cannot open " + path_ + ": " + message);
  }
  sqlite3_busy_timeout(db_, 10000);
  sqlite3_extended_result_codes(db_, 0);
  if (access == Access::Read && meetsHotJournal(db_)) rollBackHotJournal(path_);
}

// Closing after every statement is finalised cannot fail.
Connection::~Connection() { sqlite3_close(db_); }

void Connection::fail() const {
  std::string cause = sqlite3_errmsg(db_);
  if (access_ == Access::Read && sqlite3_errcode(db_) == SQLITE_CANTOPEN) {
    if (std::string wal = cannotOpenWal(path_); !wal.empty()) cause = wal;
  }
  if (access_ == Access::Read && sqlite3_extended_errcode(db_) == SQLITE_READONLY_ROLLBACK) {
    cause = "a program was stopped while writing it, and undoing its unfinished write (" +
            quotedPath(path_ + "-journal") + ") needs a program that may write there";
  }
  throw StoreError(
      StoreError::Kind::Failed,
      (access_ == Access::Read ? "cannot read " : "cannot write ") + path_ + ": " + cause);
}

bool Connection::foundNoDatabase() const {
  const int code = sqlite3_errcode(db_);
  return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

// The failure that led here is the one to report, so a rollback that fails in turn is left
// unsaid; SQLite has then given the transaction up already.
void Connection::rollback() const noexcept {
  if (sqlite3_get_autocommit(db_) != 0) return;
  try {
    Statement(*this, "ROLLBACK").run();
  } catch (const StoreError&) {
  }
}

}  // namespace quillmere
