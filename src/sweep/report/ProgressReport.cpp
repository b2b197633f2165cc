// Runs per second count only the runs of this session, so a resume does not inflate them.
#include "sweep/report/ProgressReport.h"

#include <cstdio>
#include <string>

namespace quillmere {

namespace {

constexpr auto kBarInterval = std::chrono::milliseconds(200);
constexpr auto kLineInterval = std::chrono::seconds(60);
constexpr int kBarWidth = 30;

// Rounds to whole seconds before choosing the units, so 59.6 becomes "1m00s" rather than "60s".
// From an hour on the seconds are dropped: 3725 gives "1h02m".
std::string duration(double seconds) {
  const auto s = static_cast<long long>(seconds + 0.5);
  char text[32];
  if (s >= 3600) {
    std::snprintf(text, sizeof text, "%lldh%02lldm", s / 3600, s / 60 % 60);
  } else if (s >= 60) {
    std::snprintf(text, sizeof text, "%lldm%02llds", s / 60, s % 60);
  } else {
    std::snprintf(text, sizeof text, "%llds", s);
  }
  return text;
}

}  // namespace

ProgressReport::ProgressReport(Style style, std::int64_t total, std::int64_t done)
    : style_(style),
      total_(total),
      startDone_(done),
      done_(done),
      started_(Clock::now()),
      lastDrawn_(started_) {
  // Only the bar appears at once; in line style the first output waits for the interval or the
  // last run.
  if (style_ == Style::Bar) draw(started_);
}

void ProgressReport::runFinished() {
  ++done_;
  const auto now = Clock::now();
  const auto interval = style_ == Style::Bar ? Clock::duration(kBarInterval) : kLineInterval;
  // The last run is drawn whatever the interval, so the display ends on the full count.
  if (style_ != Style::None && (now - lastDrawn_ >= interval || done_ == total_)) draw(now);
}

void ProgressReport::draw(Clock::time_point now) {
  lastDrawn_ = now;
  const double seconds = std::chrono::duration<double>(now - started_).count();
  // With 40 runs done at the start and 50 after 20 seconds, the rate is 10 / 20 = 0.5 runs/s; of
  // 100 runs, 50 are left, shown as "1m40s left". A zero rate leaves the estimate blank and avoids
  // a division by zero.
  const double rate = seconds > 0 ? static_cast<double>(done_ - startDone_) / seconds : 0.0;
  const std::string left =
      rate > 0 ? duration(static_cast<double>(total_ - done_) / rate) + " left" : "";
  if (style_ == Style::Bar) {
    // Integer division rounds down, so the bar fills only when done_ reaches total_: 50 of 100
    // gives 15 marks, 99 gives 29. An empty sweep shows a full bar.
    const int filled = total_ > 0 ? static_cast<int>(done_ * kBarWidth / total_) : kBarWidth;
    std::string bar(kBarWidth, '.');
    bar.replace(0, static_cast<std::size_t>(filled), static_cast<std::size_t>(filled), '#');
    // The carriage return redraws the same line, and the trailing spaces cover the end of a
    // slightly longer previous text.
    std::fprintf(stderr, "\r[%s] %lld/%lld runs  %.2f runs/s  %s   ", bar.c_str(),
                 static_cast<long long>(done_), static_cast<long long>(total_), rate, left.c_str());
    drawn_ = true;
  } else {
    std::fprintf(stderr, "%lld/%lld runs  %.2f runs/s  %s\n", static_cast<long long>(done_),
                 static_cast<long long>(total_), rate, left.c_str());
  }
  std::fflush(stderr);
}

void ProgressReport::finish() {
  // Ends the bar's open line once; a second call, or one in line style, prints nothing.
  if (drawn_) std::fputc('\n', stderr);
  drawn_ = false;
}

}  // namespace quillmere
