// Opening and closing a sweep's SQLite file, and the words of its failures.
#include "sweep/store/Connection.h"

#include <sqlite3.h>

#include <utility>

#include "sweep/store/Statement.h"
#include "sweep/store/StoreError.h"

namespace quillmere {

Connection::Connection(std::string path, Access access) : path_(std::move(path)), access_(access) {
  const int flags =
      access == Access::Read ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  if (sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw StoreError(StoreError::Kind::Failed, "cannot open " + path_ + ": " + message);
  }
  sqlite3_busy_timeout(db_, 10000);
  sqlite3_extended_result_codes(db_, 0);
}

// Closing after every statement is finalised cannot fail.
Connection::~Connection() { sqlite3_close(db_); }

void Connection::fail() const {
  throw StoreError(StoreError::Kind::Failed,
                   (access_ == Access::Read ? "cannot read " : "cannot write ") + path_ + ": " +
                       sqlite3_errmsg(db_));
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
