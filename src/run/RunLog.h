// The run log: a header per run and one row of mean strategy shares per generation.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#include "run/RunParameters.h"

namespace quillmere {

inline constexpr const char* kDefaultLogName = "log_property.txt";

class RunLog {
 public:
  enum class State { Open, Closed, Failed };

  // Creates the file or empties it; a file that cannot be created leaves the log Failed.
  explicit RunLog(const std::string& path = kDefaultLogName);
  // A log that is Closed from the start, for runs whose rows are recorded elsewhere.
  struct NoFile {};
  explicit RunLog(NoFile) : state_(State::Closed) {}

  void writeLogHeader(const RunParameters& parameters);
  void writeLogRow(std::int32_t generation, double meanGrabber, double meanSharer,
                   double meanPunisher);
  // Writes after closing are discarded; closing twice does nothing.
  void closeLog();

  State state() const { return state_; }
  const std::string& path() const { return path_; }

 private:
  void endLine();

  std::string path_;
  std::ofstream stream_;
  State state_;
};

}  // namespace quillmere
