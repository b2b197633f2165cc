// One output file of a run: opened without being changed, locked against other runs for as
// long as it is held, and written in whole pieces whose failure is never silent.
#pragma once

#include <string>
#include <string_view>

namespace quillmere {

class OutputFile {
 public:
  OutputFile() = default;
  explicit OutputFile(std::string path) : path_(std::move(path)) {}
  ~OutputFile();
  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&& other) noexcept;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Each gives 0 or the errno of the failure. openExisting changes nothing on disk and
  // gives ENOENT for a missing file; create makes a missing one, empty.
  int openExisting();
  int create();
  // Takes the run's lock; EWOULDBLOCK when another run holds it.
  int lock();
  int empty();

  // One write of the whole text. On failure the file is cut back to what it held before,
  // so that it keeps whole pieces, and every later write is refused.
  bool write(std::string_view text);
  // Releases the lock; a failed close is a failed write.
  bool close();
  // Closes and removes a file that create made; for runs refused before they wrote.
  void discardCreated();

  bool isOpen() const { return fd_ >= 0; }
  bool failed() const { return !error_.empty(); }
  const std::string& path() const { return path_; }
  // "cannot write '<path>': <reason>" after a failed write or close.
  const std::string& error() const { return error_; }

 private:
  int openWith(int flags);
  bool isRegular() const;
  void fail(int error);

  std::string path_;
  int fd_ = -1;
  bool created_ = false;
  long long written_ = 0;
  std::string error_;
};

}  // namespace quillmere
