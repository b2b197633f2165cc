// An open SQLite file of a sweep, named by its path in every error; closed when it goes.
// Statements refer to it, so it stays where it was made.
#pragma once

#include <string>

struct sqlite3;

namespace quillmere {

class Connection {
 public:
  enum class Access { Read, Write };  // Write creates a file that does not exist

  // Throws StoreError when the path names no plain file (see checkDatabasePath) or SQLite
  // cannot open the file. Read opens it read-only: SQLite writes nothing to it or beside it,
  // but for the -wal and -shm files of a database in WAL mode, and the rollback of a write
  // that a killed program left unfinished (which restores the content last committed).
  Connection(std::string path, Access access);
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection();

  const std::string& path() const { return path_; }
  sqlite3* handle() const { return db_; }
  // Throws the connection's last failure: "cannot read PATH: ..." or "cannot write PATH: ...".
  [[noreturn]] void fail() const;
  // Whether the last failure was SQLite finding that the file is not an SQLite database, or
  // is too damaged to read.
  bool foundNoDatabase() const;
  // Ends the transaction under way, if any, after a failure.
  void rollback() const noexcept;

 private:
  sqlite3* db_ = nullptr;
  std::string path_;
  Access access_;
};

}  // namespace quillmere
