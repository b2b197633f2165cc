// Rank 0's bookkeeping of a work queue of runs: which batch of runs a rank that asks gets
// next, and which ranks still work. No MPI here, so that its cost can be measured alone.
#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

namespace quillmere {

class RunBatches {
 public:
  using Clock = std::chrono::steady_clock;

  // Of the `ranks` of the job, `askers` ask for runs; the others never work.
  RunBatches(int ranks, const std::vector<int>& askers);

  // Hands out `runs` from the first; the vector must outlive the handing out.
  void start(const std::vector<std::int64_t>& runs);
  // The next batch for the rank that asks at `now`: sized from how long its last batch took
  // so that it asks about four times a second (starting at one run, at most doubling), and
  // never more than the runs left divided by twice the askers, so the last runs spread over
  // all of them. Empty once `stop` is set or nothing is left: the rank then works no more.
  std::span<const std::int64_t> next(int rank, Clock::time_point now, bool stop);
  // The rank was stopped and asks for nothing more.
  void leave(int rank);
  bool anyWorking() const { return working_ > 0; }

 private:
  struct Rank {
    bool working = false;
    std::int64_t batch = 0;  // runs in the last batch handed out
    Clock::time_point handedOut;
  };

  std::int64_t nextSize(const Rank& rank, Clock::time_point now, std::int64_t left) const;
  void setWorking(Rank& rank, bool working);

  std::vector<Rank> ranks_;
  std::int64_t askers_;
  const std::vector<std::int64_t>* runs_ = nullptr;
  std::size_t next_ = 0;
  int working_ = 0;  // ranks working
};

}  // namespace quillmere
