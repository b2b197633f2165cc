// Progress on standard error, redrawn at most ten times a second.
#include "cli/ProgressMeter.h"

#include <cstdio>

namespace quillmere {

namespace {
// Redraws one line on standard error by returning the cursor to its start. Calling start closes a
// previous bar and resets the clock, update skips calls that come too soon, and finish ends the
// line if a bar was drawn.
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
constexpr int kBarWidth = 30;
}  // namespace

void ProgressMeter::start(int run, std::int32_t generations) {
  finish();
  run_ = run;
  total_ = generations;
  started_ = Clock::now();
  // Set one interval back so that the first update draws at once.
  lastDrawn_ = started_ - kRedrawInterval;
}

void ProgressMeter::update(std::int32_t generation) {
  const auto now = Clock::now();
  if (now - lastDrawn_ < kRedrawInterval) return;
  lastDrawn_ = now;
  draw(generation);
}

void ProgressMeter::draw(std::int32_t done) {
  const double seconds = std::chrono::duration<double>(Clock::now() - started_).count();
  // Multiplying as double avoids integer overflow in long runs. At 250 of 1000, 7.5 is cut to 7
  // marks.
  const int filled =
      total_ > 0 ? static_cast<int>(static_cast<double>(done) * kBarWidth / total_) : 0;
  char bar[kBarWidth + 1];
  for (int i = 0; i < kBarWidth; ++i) bar[i] = i < filled ? '#' : '.';
  bar[kBarWidth] = '\0';
  std::fprintf(stderr, "\rrun %d [%s] %d/%d  %.0f gen/s ", run_, bar, done, total_,
               seconds > 0 ? done / seconds : 0.0);
  drawn_ = true;
}

void ProgressMeter::finish() {
  if (!drawn_) return;
  std::fputc('\n', stderr);
  drawn_ = false;
}

}  // namespace quillmere
