// The rate counts only what this session did, so a resumed sweep does not inflate it.
#include "program/ProgressMeter.h"

#include <cstdio>

namespace quillmere {

namespace {

// Draws progress to standard error at a limited pace. start sets the baseline, update redraws once
// the style's interval has passed or the total is reached, and finish ends an open bar line. The
// rate and the time left come from the work done since start, measured on a steady clock.
constexpr auto kBarInterval = std::chrono::milliseconds(100);
constexpr auto kLineInterval = std::chrono::seconds(60);
constexpr int kBarWidth = 30;

std::string duration(double seconds) {
  // Rounds to whole seconds before a unit is chosen, so 59.6 gives "1m00s" and not "60s"; 3725
  // gives "1h02m".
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

void ProgressMeter::start(std::string label, std::int64_t total, std::int64_t done) {
  // Ends the line of an earlier bar, so the new one does not overwrite it.
  finish();
  label_ = std::move(label);
  total_ = total;
  startDone_ = done_ = done;
  started_ = Clock::now();
  lastDrawn_ = started_;
  // Only the bar appears at once; the first log line waits for its interval or the end.
  if (style_ == Style::Bar) draw(started_);
}

void ProgressMeter::update(std::int64_t done) {
  done_ = done;
  const auto now = Clock::now();
  const auto interval = style_ == Style::Bar ? Clock::duration(kBarInterval) : kLineInterval;
  if (style_ != Style::None && (now - lastDrawn_ >= interval || done_ == total_)) draw(now);
}

void ProgressMeter::draw(Clock::time_point now) {
  lastDrawn_ = now;
  const double seconds = std::chrono::duration<double>(now - started_).count();
  // Started at 40 of 100 and now at 60 after 10 seconds, the rate is 2 a second and the 40
  // remaining give "20s left". With no rate yet, the time left stays blank.
  const double rate = seconds > 0 ? static_cast<double>(done_ - startDone_) / seconds : 0.0;
  const std::string left =
      rate > 0 ? duration(static_cast<double>(total_ - done_) / rate) + " left" : "";
  const auto done = static_cast<long long>(done_), total = static_cast<long long>(total_);
  if (style_ == Style::Bar) {
    // 45 of 60 fills 22 of the 30 cells; a total of zero shows a full bar instead of dividing by
    // zero.
    const auto filled = total_ > 0 ? static_cast<std::size_t>(done_ * kBarWidth / total_)
                                   : static_cast<std::size_t>(kBarWidth);
    std::string bar(kBarWidth, '.');
    bar.replace(0, filled, filled, '#');
    // The carriage return redraws over the previous bar, and the trailing spaces cover leftovers
    // when the text gets a little shorter.
    std::fprintf(stderr, "\r%s[%s] %lld/%lld %s  %.2f %s/s  %s   ", label_.c_str(), bar.c_str(),
                 done, total, unit_.c_str(), rate, unit_.c_str(), left.c_str());
    drawn_ = true;
  } else {
    std::fprintf(stderr, "%s%lld/%lld %s  %.2f %s/s  %s\n", label_.c_str(), done, total,
                 unit_.c_str(), rate, unit_.c_str(), left.c_str());
  }
  std::fflush(stderr);
}

void ProgressMeter::finish() {
  // Only a bar leaves its line open; clearing the flag makes a second call, as from the
  // destructor, do nothing.
  if (drawn_) std::fputc('\n', stderr);
  drawn_ = false;
}

}  // namespace quillmere
