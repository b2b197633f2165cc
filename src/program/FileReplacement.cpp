// The temporary file is made with O_EXCL under a random name, so that two programs replacing
// the same file never share one; rename(2) within a folder is atomic.
#include "program/FileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <random>

namespace quillmere {

namespace {

// Prepares new content in a temporary file next to the target and swaps it in by rename. Callers
// run create, then write to path(), then commit; pending_ is true from the making of the temporary
// file until it is renamed or removed, and the destructor discards whatever is still pending. A
// target that exists but is not a regular file is written directly, and commit then has nothing to
// do.
constexpr int kNameTries = 100;

std::string randomSuffix(std::random_device& source) {
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  // The array holds 62 characters and a terminating zero, so sizeof is 63 and the last index drawn
  // is 61.
  std::uniform_int_distribution<std::size_t> letter(0, sizeof kLetters - 2);
  std::string suffix(6, ' ');
  for (char& c : suffix) c = kLetters[letter(source)];
  return suffix;
}

}  // namespace

FileReplacement::FileReplacement(std::string target, std::string_view word)
    : target_(std::move(target)), word_(word) {}

FileReplacement::~FileReplacement() { discard(); }

int FileReplacement::create() {
  struct stat status {};
  const bool replacing = ::stat(target_.c_str(), &status) == 0;
  if (replacing) {
    if (!S_ISREG(status.st_mode)) {
      inPlace_ = true;
      path_ = target_;
      return 0;
    }
    // rename replaces a link itself, not the file it points to, so the target becomes the resolved
    // path.
    if (char* real = ::realpath(target_.c_str(), nullptr)) {
      target_ = real;
      std::free(real);
    }
  }
  std::random_device source;
  for (int attempt = 0; attempt < kNameTries; ++attempt) {
    path_ = target_ + "." + word_ + "-" + randomSuffix(source);
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Only a name already taken is worth another try with a new suffix.
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return errno;
    // Set before the mode is changed, so that discard removes the file if fchmod fails.
    pending_ = true;
    // A new file gets 0666 less the umask from open(2); a replaced one keeps its mode.
    const bool modeKept = !replacing || ::fchmod(fd, status.st_mode & 07777) == 0;
    const int error = modeKept ? 0 : errno;
    ::close(fd);
    if (error != 0) discard();
    return error;
  }
  return EEXIST;
}

int FileReplacement::write(std::string_view bytes) const {
  // O_TRUNC makes a repeated write replace the earlier bytes instead of leaving their tail.
  const int fd = ::open(path_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return errno;
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      return error;
    }
    done += static_cast<std::size_t>(n);
  }
  // Some errors, such as those of a network file system, may show only at close.
  return ::close(fd) == 0 ? 0 : errno;
}

int FileReplacement::commit() {
  if (inPlace_) return 0;
  // On failure pending_ stays true, so the temporary file is still removed later.
  if (::rename(path_.c_str(), target_.c_str()) != 0) return errno;
  pending_ = false;
  return 0;
}

void FileReplacement::discard() {
  if (pending_) ::unlink(path_.c_str());
  pending_ = false;
}

}  // namespace quillmere
