// Output files on POSIX descriptors: flock for the run, write(2) of whole pieces.
#include "outputs/OutputFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "run/ShownValue.h"

namespace quillmere {

// Wraps one POSIX descriptor from opening to closing, with fd_ at -1 whenever nothing is held.
// Opening never truncates, so a caller can open and lock a file first and empty it only once it is
// sure to go on. Writes add to written_, the length a broken piece is cut back to, and the first
// failure is kept in error_, which blocks later writes.
OutputFile::~OutputFile() {
  if (fd_ >= 0) ::close(fd_);
}

// The source is left with fd_ at -1, so its destructor cannot close the descriptor and drop the
// lock that moved here.
OutputFile::OutputFile(OutputFile&& other) noexcept
    : path_(std::move(other.path_)),
      fd_(std::exchange(other.fd_, -1)),
      created_(other.created_),
      written_(other.written_),
      error_(std::move(other.error_)) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this != &other) {
    // Closing the old descriptor also gives up its lock.
    if (fd_ >= 0) ::close(fd_);
    path_ = std::move(other.path_);
    fd_ = std::exchange(other.fd_, -1);
    created_ = other.created_;
    written_ = other.written_;
    error_ = std::move(other.error_);
  }
  return *this;
}

int OutputFile::openWith(int flags) {
  // Without O_TRUNC an existing file keeps its bytes; O_CLOEXEC keeps an executed child from
  // inheriting the descriptor and with it the lock.
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | flags, 0666);
  return fd_ < 0 ? errno : 0;
}

int OutputFile::openExisting() { return openWith(0); }

int OutputFile::create() {
  // O_EXCL fails on an existing file, so created_ is true only for a file made here, which
  // discardCreated may remove.
  const int error = openWith(O_CREAT | O_EXCL);
  created_ = error == 0;
  return error;
}

bool OutputFile::isRegular() const {
  struct stat status {};
  return ::fstat(fd_, &status) == 0 && S_ISREG(status.st_mode);
}

// Devices such as /dev/null are shared by every run; they are neither locked nor cut.
int OutputFile::lock() {
  if (!isRegular()) return 0;
  // LOCK_NB returns at once with EWOULDBLOCK instead of waiting for the other holder.
  return ::flock(fd_, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
}

int OutputFile::empty() {
  if (!isRegular()) return 0;
  return ::ftruncate(fd_, 0) == 0 ? 0 : errno;
}

void OutputFile::fail(int error) {
  error_ = "cannot write " + quotedPath(path_) + ": " + std::strerror(error);
}

bool OutputFile::write(std::string_view text) {
  if (fd_ < 0 || failed()) return false;
  std::size_t done = 0;
  // write(2) may take only part of the text, so the rest is offered again.
  while (done < text.size()) {
    const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      fail(n < 0 ? errno : ENOSPC);
      // In a file that started empty, with 100 bytes written and a 50-byte piece failing after 20,
      // this cuts 120 back to 100 and moves the offset there too.
      if (done > 0 && ::ftruncate(fd_, written_) == 0) ::lseek(fd_, written_, SEEK_SET);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  written_ += static_cast<long long>(done);
  return true;
}

bool OutputFile::close() {
  if (fd_ < 0) return !failed();
  // fd_ is cleared before the result is known, so the descriptor is never closed twice.
  const int result = ::close(std::exchange(fd_, -1));
  // An earlier write error is the cause worth showing, so it is not replaced.
  if (result != 0 && !failed()) fail(errno);
  return !failed();
}

void OutputFile::discardCreated() {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  if (created_) ::unlink(path_.c_str());
  created_ = false;
}

}  // namespace quillmere
