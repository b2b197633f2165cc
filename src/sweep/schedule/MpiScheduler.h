// Rank 0 of an MPI job: hands out the runs in batches to the ranks that ask, and takes the
// results they send it on the calling thread. It runs no run itself.
#pragma once

#include <vector>

#include "sweep/schedule/MpiWorld.h"
#include "sweep/schedule/RunBatches.h"
#include "sweep/schedule/Scheduler.h"

namespace quillmere {

class MpiScheduler : public Scheduler {
 public:
  // Every other rank asks for runs and sends its results here.
  explicit MpiScheduler(const MpiWorld& world);
  // Only `askers` ask for runs; results come here only from those that send them here.
  MpiScheduler(const MpiWorld& world, const std::vector<int>& askers);
  // Sends every rank still working away, also when scheduling ended in an error, so that
  // no rank waits for ever.
  ~MpiScheduler() override;
  MpiScheduler(const MpiScheduler&) = delete;
  MpiScheduler& operator=(const MpiScheduler&) = delete;

  // `runOne` is not called here: the other ranks run the runs.
  void schedule(const std::vector<std::int64_t>& runs, const RunFunction& runOne,
                const ResultSink& sink, const std::atomic<bool>& stop) override;

 private:
  // Serves messages until no rank works; results go to `sink` when it is given.
  void serve(const ResultSink* sink, const std::atomic<bool>& stop);

  RunBatches batches_;
};

}  // namespace quillmere
