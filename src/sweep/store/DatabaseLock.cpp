// A merge renames a new file over its output while it holds the lock of the old one; a lock
// taken on the old file just then is let go and taken again on the file now at the path.
// Only the holder of the lock removes a file, so no program loses the file it writes.
#include "sweep/store/DatabaseLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include "run/ShownValue.h"
#include "sweep/store/DatabasePath.h"
#include "sweep/store/StoreError.h"

namespace quillmere {

namespace {

constexpr int kLockTries = 10;

[[noreturn]] void fail(const std::string& message) {
  throw StoreError(StoreError::Kind::Failed, message);
}

// The folder where SQLite makes the file's journal: beside the file that links lead to.
std::string folderOf(const std::string& path) {
  std::error_code ignored;
  const std::filesystem::path real = std::filesystem::canonical(path, ignored);
  const std::filesystem::path folder =
      (real.empty() ? std::filesystem::path(path) : real).parent_path();
  return folder.empty() ? "." : folder.string();
}

}  // namespace

DatabaseLock::DatabaseLock(std::string path, Mode mode) : path_(std::move(path)) {
  checkDatabasePath(path_);
  try {
    lock(mode);
    if (mode == Mode::Write && ::access(folderOf(path_).c_str(), W_OK | X_OK) != 0) {
      fail("cannot write " + quotedPath(path_) + ": its folder is not writable (" +
           std::strerror(errno) + ")");
    }
  } catch (...) {
    removeCreated();
    if (fd_ >= 0) ::close(fd_);
    throw;
  }
}

void DatabaseLock::lock(Mode mode) {
  for (int attempt = 0; attempt < kLockTries; ++attempt) {
    open(mode);
    if (::flock(fd_, (mode == Mode::Write ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
      // A file this lock made but another program locked first is that program's now.
      const int error = errno;
      created_ = false;
      if (error == EWOULDBLOCK) fail(quotedPath(path_) + " is in use by another run");
      fail("cannot lock " + quotedPath(path_) + ": " + std::strerror(error));
    }
    if (lockedFileIsAtPath()) return;
    ::close(std::exchange(fd_, -1));
    created_ = false;
  }
  fail(quotedPath(path_) + " is in use by another run");
}

DatabaseLock::~DatabaseLock() {
  if (fd_ >= 0) ::close(fd_);
}

DatabaseLock::DatabaseLock(DatabaseLock&& other) noexcept
    : path_(std::move(other.path_)),
      fd_(std::exchange(other.fd_, -1)),
      created_(std::exchange(other.created_, false)) {}

void DatabaseLock::open(Mode mode) {
  const int access = O_CLOEXEC | O_NOCTTY | (mode == Mode::Write ? O_RDWR : O_RDONLY);
  fd_ = ::open(path_.c_str(), access);
  if (fd_ < 0 && errno == ENOENT && mode == Mode::Write) {
    fd_ = ::open(path_.c_str(), access | O_CREAT | O_EXCL, 0666);
    created_ = fd_ >= 0;
    // Made by another program between the two opens: that one is used.
    if (fd_ < 0 && errno == EEXIST) fd_ = ::open(path_.c_str(), access);
  }
  if (fd_ >= 0) return;
  const int error = errno;
  if (error == ENOENT && mode == Mode::Read) {
    throw StoreError(StoreError::Kind::Refused, path_ + " does not exist");
  }
  fail((mode == Mode::Write ? "cannot write " : "cannot read ") + quotedPath(path_) + ": " +
       std::strerror(error));
}

bool DatabaseLock::lockedFileIsAtPath() const {
  struct stat locked {};
  struct stat atPath {};
  return ::fstat(fd_, &locked) == 0 && ::stat(path_.c_str(), &atPath) == 0 &&
         locked.st_dev == atPath.st_dev && locked.st_ino == atPath.st_ino;
}

void DatabaseLock::removeCreated() {
  if (!created_) return;
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) ::unlink((path_ + suffix).c_str());
  created_ = false;
}

}  // namespace quillmere
