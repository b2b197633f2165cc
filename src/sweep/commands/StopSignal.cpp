// A signal handler can reach only global state; these two atomics are all of it.
#include "sweep/commands/StopSignal.h"

#include <unistd.h>

#include <csignal>

namespace quillmere {

namespace {

std::atomic<bool> stopRequested{false};
std::atomic<int> firstSignal{0};

void onSignal(int signal) {
  int none = 0;
  if (!firstSignal.compare_exchange_strong(none, signal)) _exit(128 + signal);
  stopRequested = true;
}

}  // namespace

StopSignal::StopSignal() {
  static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);
  stopRequested = false;
  firstSignal = 0;
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
}

StopSignal::~StopSignal() {
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
}

const std::atomic<bool>& StopSignal::flag() const { return stopRequested; }

int StopSignal::exitStatus() const {
  const int signal = firstSignal;
  return signal == 0 ? 0 : 128 + signal;
}

}  // namespace quillmere
