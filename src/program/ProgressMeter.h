// Progress on standard error: a bar redrawn in place on a terminal, or a line now and then
// for a log file. Generations of a run and runs of a sweep are shown alike.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace quillmere {

class ProgressMeter {
 public:
  enum class Style { Bar, Lines, None };

  // `unit`: what is counted, "gen" or "runs".
  ProgressMeter(Style style, std::string unit) : style_(style), unit_(std::move(unit)) {}
  ~ProgressMeter() { finish(); }

  // `label` leads the line ("run 2 "); `done` of `total` are done before this session's start
  // and do not count towards the rate.
  void start(std::string label, std::int64_t total, std::int64_t done = 0);
  void update(std::int64_t done);
  void finish();

 private:
  using Clock = std::chrono::steady_clock;
  void draw(Clock::time_point now);

  Style style_;
  std::string unit_;
  std::string label_;
  std::int64_t total_ = 0;
  std::int64_t startDone_ = 0;
  std::int64_t done_ = 0;
  Clock::time_point started_;
  Clock::time_point lastDrawn_;
  bool drawn_ = false;
};

}  // namespace quillmere
