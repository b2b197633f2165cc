// One output file of a run: opened without being changed, locked against other runs for as
// long as it is held, and written in whole pieces whose failure is never silent.
#pragma once

#include <chrono>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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
  using Clock = std::chrono::steady_clock;
  // From now on the pieces are gathered and go to the file together, in one write: once
  // kGatherBytes wait, with the first piece `interval` or more after the last write (so the
  // first piece at once), and at close. A run's thousands of short rows then take a few
  // system calls instead of one each. The file still holds whole pieces only, and a
  // failure is reported by the write or the close that meets it.
  static constexpr std::size_t kGatherBytes = 64 * 1024;
  void gatherWrites(Clock::duration interval);
  // Writes what is gathered and releases the lock; a failed close is a failed write.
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
  // Writes text, made of pieces ending at `ends`, in one go.
  bool writePieces(std::string_view text, std::span<const std::size_t> ends);
  bool writeGathered();

  std::string path_;
  int fd_ = -1;
  bool created_ = false;
  long long written_ = 0;
  std::string error_;
  bool gathers_ = false;
  std::string gathered_;
  std::vector<std::size_t> gatheredEnds_;
  Clock::duration interval_{};
  Clock::time_point lastWrite_;
};

}  // namespace quillmere
