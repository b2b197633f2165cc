// Output files on POSIX descriptors: flock for the run, write(2) of whole pieces, one at a
// time or gathered.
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

// Wraps one POSIX descriptor, with -1 meaning closed, and carries text from write to the kernel
// either directly or through a buffer that remembers where each piece ends. Both routes meet in
// writePieces, which keeps the count of bytes written and records the first failure as a message.
// A non-empty message is the failed state, and it blocks later writes. Destruction, move
// assignment and close flush the buffer before the descriptor goes, while discardCreated drops it.
OutputFile::~OutputFile() {
  if (fd_ >= 0) {
    writeGathered();
    ::close(fd_);
  }
}

// Leaves the source with -1, so its destructor neither flushes nor closes the descriptor that now
// belongs here.
OutputFile::OutputFile(OutputFile&& other) noexcept
    : path_(std::move(other.path_)),
      fd_(std::exchange(other.fd_, -1)),
      created_(other.created_),
      written_(other.written_),
      error_(std::move(other.error_)),
      gathers_(other.gathers_),
      gathered_(std::move(other.gathered_)),
      gatheredEnds_(std::move(other.gatheredEnds_)),
      interval_(other.interval_),
      lastWrite_(other.lastWrite_) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this != &other) {
    // The old file's pieces must go out before the members below are overwritten, since they still
    // describe that file.
    if (fd_ >= 0) {
      writeGathered();
      ::close(fd_);
    }
    path_ = std::move(other.path_);
    fd_ = std::exchange(other.fd_, -1);
    created_ = other.created_;
    written_ = other.written_;
    error_ = std::move(other.error_);
    gathers_ = other.gathers_;
    gathered_ = std::move(other.gathered_);
    gatheredEnds_ = std::move(other.gatheredEnds_);
    interval_ = other.interval_;
    lastWrite_ = other.lastWrite_;
  }
  return *this;
}

int OutputFile::openWith(int flags) {
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | flags, 0666);
  return fd_ < 0 ? errno : 0;
}

int OutputFile::openExisting() { return openWith(0); }

int OutputFile::create() {
  // O_EXCL makes an existing path fail with EEXIST, so created_ is set only for a file this object
  // made, and discardCreated can remove nothing else.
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
  if (!gathers_) {
    const std::size_t end = text.size();
    return writePieces(text, {&end, 1});
  }
  gathered_.append(text);
  gatheredEnds_.push_back(gathered_.size());
  const Clock::time_point now = Clock::now();
  // True here means accepted, not yet written; a failure shows up in a later call.
  if (gathered_.size() < kGatherBytes && now - lastWrite_ < interval_) return true;
  lastWrite_ = now;
  return writeGathered();
}

void OutputFile::gatherWrites(Clock::duration interval) {
  gathers_ = true;
  interval_ = interval;
  // Back-dated by one interval, so the time test in write passes for the first piece.
  lastWrite_ = Clock::now() - interval;
}

bool OutputFile::writeGathered() {
  if (gathered_.empty() || failed()) return !failed();
  const bool written = writePieces(gathered_, gatheredEnds_);
  gathered_.clear();
  gatheredEnds_.clear();
  return written;
}

// A failed write keeps the pieces that reached the file whole, as writing them one by one
// would, and cuts back the rest.
bool OutputFile::writePieces(std::string_view text, std::span<const std::size_t> ends) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A return of zero sets no errno, so it is reported as a full disk.
      fail(n < 0 ? errno : ENOSPC);
      std::size_t whole = 0;
      // Takes the last end that was reached: with ends 10, 25, 40 and 30 bytes done, whole is 25
      // and 5 bytes are cut.
      for (const std::size_t end : ends) whole = end <= done ? end : whole;
      written_ += static_cast<long long>(whole);
      if (done > whole && ::ftruncate(fd_, written_) == 0) ::lseek(fd_, written_, SEEK_SET);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  written_ += static_cast<long long>(done);
  return true;
}

bool OutputFile::close() {
  if (fd_ < 0) return !failed();
  writeGathered();
  // The member becomes -1 before the result is known, so the destructor cannot close the
  // descriptor again.
  const int result = ::close(std::exchange(fd_, -1));
  if (result != 0 && !failed()) fail(errno);
  return !failed();
}

void OutputFile::discardCreated() {
  gathered_.clear();
  gatheredEnds_.clear();
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  if (created_) ::unlink(path_.c_str());
  // A second call then leaves the path alone.
  created_ = false;
}

}  // namespace quillmere
