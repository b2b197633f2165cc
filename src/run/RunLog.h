// The run log: a header per run and one row of mean strategy shares per generation.
#pragma once

#include <array>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "outputs/OutputFile.h"
#include "run/RunParameters.h"

namespace quillmere {

inline constexpr const char* kDefaultLogName = "log_property.txt";

class RunLog {
 public:
  // Failed: the file could not be opened or is in use by another run; nothing is written.
  // WriteFailed: a write or the close failed; the file keeps its whole lines, later writes
  // are discarded.
  enum class State { Open, Closed, Failed, WriteFailed };

  // Creates the file or empties it and locks it for as long as the log lives.
  explicit RunLog(const std::string& path = kDefaultLogName);
  // A file already opened, locked and emptied.
  explicit RunLog(OutputFile file);
  // A log that is Closed from the start, for runs whose rows are recorded elsewhere.
  struct NoFile {};
  explicit RunLog(NoFile) : state_(State::Closed) {}

  void writeLogHeader(const RunParameters& parameters);
  void writeLogRow(std::int32_t generation, double meanGrabber, double meanSharer,
                   double meanPunisher);
  void writeLogRow(std::int32_t generation, const std::array<double, 3>& shares) {
    writeLogRow(generation, shares[0], shares[1], shares[2]);
  }
  // Writes after closing are discarded; closing twice does nothing.
  void closeLog();

  State state() const { return state_; }
  const std::string& path() const { return file_.path(); }
  // What went wrong, in Failed and WriteFailed: "'<path>' is in use by another run",
  // "cannot create '<path>': <reason>" or "cannot write '<path>': <reason>".
  const std::string& problem() const { return problem_; }
  // Failed because another run holds the file.
  bool inUse() const { return inUse_; }

 private:
  std::ostringstream& startLine();
  // The text built since startLine, ended and written in one piece.
  void writeLines();
  void write(std::string_view lines);
  void open(const std::string& path);

  OutputFile file_;
  std::ostringstream text_;
  State state_ = State::Open;
  std::string problem_;
  bool inUse_ = false;
};

}  // namespace quillmere
