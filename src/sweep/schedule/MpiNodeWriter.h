// A node's writer in an MPI job with one writer per node: takes the results that the ranks
// of its node send, on the calling thread, until every one of them has sent its last. Rank 0
// hands out the runs; this rank runs none.
#pragma once

#include <vector>

#include "sweep/schedule/MpiWorld.h"
#include "sweep/schedule/Scheduler.h"

namespace quillmere {

class MpiNodeWriter : public Scheduler {
 public:
  MpiNodeWriter(const MpiWorld&, std::vector<int> workers) : workers_(std::move(workers)) {}

  // `runs` and `runOne` are not used: rank 0 hands out the runs and the workers run them.
  // The results of the runs under way are taken also once `stop` is set.
  void schedule(const std::vector<std::int64_t>& runs, const RunFunction& runOne,
                const ResultSink& sink, const std::atomic<bool>& stop) override;

 private:
  std::vector<int> workers_;
};

}  // namespace quillmere
