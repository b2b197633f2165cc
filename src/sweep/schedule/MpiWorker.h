// A rank other than 0 of an MPI job: asks rank 0 for runs, runs them one at a time and sends
// each result back, until rank 0 has none left.
#pragma once

#include "sweep/schedule/MpiWorld.h"
#include "sweep/schedule/Scheduler.h"

namespace quillmere {

class MpiWorker {
 public:
  explicit MpiWorker(const MpiWorld&) {}

  void work(const RunFunction& runOne, const std::atomic<bool>& stop) const;
  // Tells rank 0 that this rank takes no runs, e.g. when it could not read the sweep file.
  void leave() const;
};

}  // namespace quillmere
