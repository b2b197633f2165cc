// Rank 0 of an MPI job: hands out the runs in chunks to the other ranks as they ask, and takes
// their results on the calling thread. It runs no run itself.
#pragma once

#include <chrono>
#include <vector>

#include "sweep/schedule/MpiWorld.h"
#include "sweep/schedule/Scheduler.h"

namespace quillmere {

class MpiScheduler : public Scheduler {
 public:
  explicit MpiScheduler(const MpiWorld& world);
  // Sends every rank still working away, also when scheduling ended in an error, so that
  // no rank waits for ever.
  ~MpiScheduler() override;
  MpiScheduler(const MpiScheduler&) = delete;
  MpiScheduler& operator=(const MpiScheduler&) = delete;

  // `runOne` is not called here: the other ranks run the runs.
  void schedule(const std::vector<std::int64_t>& runs, const RunFunction& runOne,
                const ResultSink& sink, const std::atomic<bool>& stop) override;

 private:
  struct Rank {
    bool working = true;
    std::int64_t chunk = 0;  // runs in the last chunk handed out
    std::chrono::steady_clock::time_point handedOut;
  };

  // Serves messages until no rank works; results go to `sink` when it is given.
  void serve(const std::vector<std::int64_t>& runs, const ResultSink* sink,
             const std::atomic<bool>& stop);
  std::int64_t nextChunkSize(Rank& rank, std::int64_t left) const;

  std::vector<Rank> ranks_;  // index 0, rank 0 itself, never works
  std::size_t next_ = 0;
};

}  // namespace quillmere
