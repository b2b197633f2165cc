// A rank that runs runs in an MPI job: asks rank 0 for runs, runs them one at a time and sends
// each result to the rank that writes them - rank 0, or its node's writer - until rank 0 has
// none left.
#pragma once

#include "sweep/schedule/MpiWorld.h"
#include "sweep/schedule/Scheduler.h"

namespace quillmere {

class MpiWorker {
 public:
  // Results go to rank 0.
  explicit MpiWorker(const MpiWorld&) {}
  // Results go to `writer`, which is told when this rank sends no more.
  MpiWorker(const MpiWorld&, int writer) : writer_(writer) {}

  void work(const RunFunction& runOne, const std::atomic<bool>& stop) const;
  // Tells rank 0 that this rank takes no runs, e.g. when it could not read the sweep file,
  // and its writer that it sends no more.
  void leave() const;

 private:
  void sendingDone() const;

  int writer_ = 0;
};

}  // namespace quillmere
