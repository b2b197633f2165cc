// quillmere-sweep's own lock on a sweep database, held while a program writes it or merges
// it: exclusive for the writer (run, merge's output), shared for a merge that reads it.
// Readers that only show a database (status, export, summary, plot) take none.
//
// It is flock(2) on the database file itself. SQLite's locks are fcntl(2) locks, which
// Linux keeps apart from flock on local file systems, so this lock never stands in SQLite's
// way. But closing any descriptor of a file drops every fcntl lock the process holds on it:
// a lock must outlive the SQLite connections to its file.
#pragma once

#include <string>

namespace quillmere {

class DatabaseLock {
 public:
  enum class Mode { Write, Read };

  // Write creates a missing file, empty, and needs the file and its folder writable, where
  // SQLite keeps its journal. Throws StoreError: refused for what checkDatabasePath
  // refuses and for a missing file to read; failed for a file that cannot be opened, and
  // "'PATH' is in use by another run" when another program holds a lock in the way.
  DatabaseLock(std::string path, Mode mode);
  ~DatabaseLock();
  DatabaseLock(DatabaseLock&& other) noexcept;
  DatabaseLock& operator=(DatabaseLock&&) = delete;
  DatabaseLock(const DatabaseLock&) = delete;

  // Whether this lock made the file.
  bool created() const { return created_; }
  // Removes the file this lock made, with any journal SQLite made beside it, when the work
  // that needed it was refused; its connections must be closed.
  void removeCreated();

 private:
  void lock(Mode mode);
  void open(Mode mode);
  bool lockedFileIsAtPath() const;

  std::string path_;
  int fd_ = -1;
  bool created_ = false;
};

}  // namespace quillmere
