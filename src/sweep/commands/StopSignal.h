// Ctrl-C and SIGTERM during a sweep: the first stops handing out runs and lets the finished
// ones be written; the second ends the process at once.
#pragma once

#include <atomic>

namespace quillmere {

class StopSignal {
 public:
  // Installs the handlers for SIGINT and SIGTERM; one object per process.
  StopSignal();
  ~StopSignal();
  StopSignal(const StopSignal&) = delete;
  StopSignal& operator=(const StopSignal&) = delete;

  const std::atomic<bool>& flag() const;
  // 130 after SIGINT, 143 after SIGTERM, 0 when no signal came.
  int exitStatus() const;
};

}  // namespace quillmere
