// Progress of a sweep on standard error: a bar on a terminal, a line a minute otherwise.
#pragma once

#include <chrono>
#include <cstdint>

namespace quillmere {

class ProgressReport {
 public:
  enum class Style { Bar, Lines, None };

  ProgressReport(Style style, std::int64_t total, std::int64_t done);
  void runFinished();
  void finish();

 private:
  using Clock = std::chrono::steady_clock;
  void draw(Clock::time_point now);

  Style style_;
  std::int64_t total_;
  std::int64_t startDone_;  // already in the database at the start
  std::int64_t done_;
  Clock::time_point started_;
  Clock::time_point lastDrawn_;
  bool drawn_ = false;
};

}  // namespace quillmere
