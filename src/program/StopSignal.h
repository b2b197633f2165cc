// Ctrl-C and SIGTERM: the first asks the program to stop at the next whole step (a
// generation, a run) and keep what is done; the second ends the process at once.
#pragma once

#include <atomic>

namespace quillmere {

class StopSignal {
 public:
  // Installs the handlers for SIGINT and SIGTERM, and unblocks them in case a parent blocked
  // them; one object per process.
  StopSignal();
  ~StopSignal();
  StopSignal(const StopSignal&) = delete;
  StopSignal& operator=(const StopSignal&) = delete;

  const std::atomic<bool>& flag() const;
  bool requested() const { return flag().load(std::memory_order_relaxed); }
  // 130 after SIGINT, 143 after SIGTERM, 0 when no signal came.
  int exitStatus() const;
};

}  // namespace quillmere
