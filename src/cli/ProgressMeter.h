// A one-line progress bar with generations per second, on standard error.
#pragma once

#include <chrono>
#include <cstdint>

namespace quillmere {

class ProgressMeter {
 public:
  void start(int run, std::int32_t generations);
  void update(std::int32_t generation);
  void finish();

 private:
  using Clock = std::chrono::steady_clock;
  void draw(std::int32_t done);

  int run_ = 1;
  std::int32_t total_ = 0;
  Clock::time_point started_;
  Clock::time_point lastDrawn_;
  bool drawn_ = false;
};

}  // namespace quillmere
