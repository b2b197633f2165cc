/*
 * Cuts the run list into consecutive batches and tracks who is working. Each request both times
 * the asking rank's last batch and sets the size of its next.
 */
#include "sweep/schedule/RunBatches.h"

#include <algorithm>
#include <cmath>

namespace quillmere {

namespace {

constexpr double kBatchSeconds = 0.25;  // how long a batch should keep a rank busy

}  // namespace

RunBatches::RunBatches(int ranks, const std::vector<int>& askers)
    : ranks_(static_cast<std::size_t>(ranks)), askers_(std::ssize(askers)) {
  for (const int rank : askers) setWorking(ranks_.at(static_cast<std::size_t>(rank)), true);
}

void RunBatches::start(const std::vector<std::int64_t>& runs) {
  runs_ = &runs;
  next_ = 0;
}

std::span<const std::int64_t> RunBatches::next(int rank, Clock::time_point now, bool stop) {
  Rank& asking = ranks_.at(static_cast<std::size_t>(rank));
  // Before the first start there is no list, which counts as nothing left.
  const auto left = runs_ ? static_cast<std::int64_t>(runs_->size() - next_) : 0;
  const std::int64_t size = stop || left == 0 ? 0 : nextSize(asking, now, left);
  const std::span<const std::int64_t> batch =
      size == 0 ? std::span<const std::int64_t>() : std::span(*runs_).subspan(next_, size);
  next_ += static_cast<std::size_t>(size);
  asking.batch = size;
  asking.handedOut = now;
  setWorking(asking, size > 0);
  return batch;
}

void RunBatches::leave(int rank) { setWorking(ranks_.at(static_cast<std::size_t>(rank)), false); }

std::int64_t RunBatches::nextSize(const Rank& rank, Clock::time_point now,
                                  std::int64_t left) const {
  std::int64_t size = 1;
  if (rank.batch > 0) {
    const double seconds = std::chrono::duration<double>(now - rank.handedOut).count();
    const double perRun = std::max(seconds / static_cast<double>(rank.batch), 1e-6);
    // A batch of 4 that took 0.1 s means 0.025 s a run, so 10 would fit, but doubling caps it at
    // 8. The floor on the time per run avoids a division by zero.
    size = std::clamp<std::int64_t>(std::llround(kBatchSeconds / perRun), 1, 2 * rank.batch);
  }
  // With 100 runs left and 8 askers the share is 6, so a size of 8 becomes 6; with 5 left the
  // share rounds to 0 and is raised to 1.
  return std::min({size, std::max<std::int64_t>(1, left / (2 * askers_)), left});
}

void RunBatches::setWorking(Rank& rank, bool working) {
  // Adds only the change, so setting the same state twice leaves the count right.
  working_ += static_cast<int>(working) - static_cast<int>(rank.working);
  rank.working = working;
}

}  // namespace quillmere
