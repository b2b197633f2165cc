// Output of export and summary.
#include "sweep/report/ReportOutput.h"

#include <cerrno>
#include <cstring>

#include "run/ShownValue.h"

namespace quillmere {

ReportOutput::ReportOutput(const std::string& path)
    : name_(path.empty() ? "standard output" : quotedPath(path)) {
  if (path.empty()) {
    file_ = stdout;
    return;
  }
  replacement_ = std::make_unique<FileReplacement>(path, "writing");
  errno_ = replacement_->create();
  // file_ stays null here, so isOpen() is false and error() has the reason.
  if (errno_ != 0) return;
  file_ = std::fopen(replacement_->path().c_str(), "wb");
  if (!file_) errno_ = errno;
}

ReportOutput::~ReportOutput() {
  // Standard output is not this object's to close, and close() has already cleared file_ if it
  // ran.
  if (file_ && replacement_) std::fclose(file_);
}

// The first failure is the one to report: later ones follow from it.
void ReportOutput::write(const std::string& text) {
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() && errno_ == 0) {
    // A short write may leave errno at zero, so EIO stands in and the failure still registers.
    errno_ = errno != 0 ? errno : EIO;
  }
}

bool ReportOutput::close() {
  if (!file_) return errno_ == 0;
  errno = 0;
  bool written = std::fflush(file_) == 0 && !std::ferror(file_);
  // fclose comes first in the condition so that the file is closed even when the flush failed.
  if (replacement_) written = std::fclose(file_) == 0 && written;
  file_ = nullptr;
  if (!written || errno_ != 0) {
    if (errno_ == 0) errno_ = errno != 0 ? errno : EIO;
    return false;
  }
  // Commits only after every write, the flush and the close succeeded; an earlier write error has
  // already returned false.
  if (replacement_) errno_ = replacement_->commit();
  return errno_ == 0;
}

std::string ReportOutput::error() const {
  return "cannot write " + name_ + ": " + std::strerror(errno_);
}

}  // namespace quillmere
