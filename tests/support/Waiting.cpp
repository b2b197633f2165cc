// Polling with a short pause that grows to 10 ms: quick answers stay quick, long waits cost
// little.
#include "support/Waiting.h"

#include <algorithm>
#include <thread>

namespace quillmere::test {

bool waitUntil(const std::function<bool()>& holds, std::chrono::milliseconds bound) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point end = Clock::now() + bound;
  std::chrono::microseconds pause{250};
  while (!holds()) {
    if (Clock::now() >= end) return holds();
    std::this_thread::sleep_for(pause);
    pause = std::min<std::chrono::microseconds>(pause * 2, std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace quillmere::test
