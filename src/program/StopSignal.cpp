// A signal handler can reach only global state; these two atomics are all of it.
#include "program/StopSignal.h"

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

void handle(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

StopSignal::StopSignal() {
  static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);
  stopRequested = false;
  firstSignal = 0;
  handle(onSignal);
  // One already pending arrives here, before the program has touched anything.
  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGINT);
  sigaddset(&stops, SIGTERM);
  sigprocmask(SIG_UNBLOCK, &stops, nullptr);
}

StopSignal::~StopSignal() { handle(SIG_DFL); }

const std::atomic<bool>& StopSignal::flag() const { return stopRequested; }

int StopSignal::exitStatus() const {
  const int signal = firstSignal;
  return signal == 0 ? 0 : 128 + signal;
}

}  // namespace quillmere
