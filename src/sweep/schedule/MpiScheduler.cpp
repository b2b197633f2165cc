// A work queue: a rank asks when it has run its chunk, so a slow rank holds up no other. The
// chunk grows or shrinks so that each rank asks a few times per second, and shrinks again
// near the end so that the last runs spread over all ranks. Rank 0 polls and sleeps between
// messages rather than spin in MPI, leaving its core to the ranks that run runs.
#include "sweep/schedule/MpiScheduler.h"

#include <mpi.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <thread>

namespace quillmere {

namespace {

constexpr double kChunkSeconds = 0.25;  // how long a chunk should keep a rank busy
// Between polls that found nothing rank 0 sleeps, twice as long each time up to the longest
// pause: that costs a waiting rank at most ~1 % of a chunk, and rank 0 almost no CPU.
constexpr auto kShortestPause = std::chrono::microseconds(50);
constexpr auto kLongestPause = std::chrono::microseconds(2000);

}  // namespace

MpiScheduler::MpiScheduler(const MpiWorld& world) : ranks_(static_cast<std::size_t>(world.size())) {
  ranks_.front().working = false;
}

MpiScheduler::~MpiScheduler() {
  const std::atomic<bool> stopped{true};
  serve({}, nullptr, stopped);
}

void MpiScheduler::schedule(const std::vector<std::int64_t>& runs, const RunFunction&,
                            const ResultSink& sink, const std::atomic<bool>& stop) {
  next_ = 0;
  serve(runs, &sink, stop);
}

std::int64_t MpiScheduler::nextChunkSize(Rank& rank, std::int64_t left) const {
  std::int64_t size = 1;
  if (rank.chunk > 0) {
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - rank.handedOut).count();
    const double perRun = std::max(seconds / static_cast<double>(rank.chunk), 1e-6);
    size = std::clamp<std::int64_t>(std::llround(kChunkSeconds / perRun), 1, 2 * rank.chunk);
  }
  const auto others = static_cast<std::int64_t>(ranks_.size()) - 1;
  return std::min({size, std::max<std::int64_t>(1, left / (2 * others)), left});
}

void MpiScheduler::serve(const std::vector<std::int64_t>& runs, const ResultSink* sink,
                         const std::atomic<bool>& stop) {
  std::string bytes;
  auto pause = kShortestPause;
  while (std::any_of(ranks_.begin(), ranks_.end(), [](const Rank& r) { return r.working; })) {
    int arrived = 0;
    MPI_Status status;
    MPI_Iprobe(MPI_ANY_SOURCE, MPI_ANY_TAG, MPI_COMM_WORLD, &arrived, &status);
    if (!arrived) {
      std::this_thread::sleep_for(pause);
      pause = std::min(2 * pause, kLongestPause);
      continue;
    }
    pause = kShortestPause;
    int size = 0;
    MPI_Get_count(&status, MPI_BYTE, &size);
    bytes.resize(static_cast<std::size_t>(size));
    MPI_Recv(bytes.data(), size, MPI_BYTE, status.MPI_SOURCE, status.MPI_TAG, MPI_COMM_WORLD,
             MPI_STATUS_IGNORE);
    Rank& rank = ranks_.at(static_cast<std::size_t>(status.MPI_SOURCE));
    if (status.MPI_TAG == kResultTag) {
      if (sink) (*sink)(decodeRunResult(bytes));
    } else if (status.MPI_TAG == kLeavingTag) {
      rank.working = false;
    } else if (status.MPI_TAG == kRequestTag) {
      const auto left = static_cast<std::int64_t>(runs.size() - next_);
      const std::int64_t chunk = stop || left == 0 ? 0 : nextChunkSize(rank, left);
      MPI_Send(runs.data() + next_, static_cast<int>(chunk), MPI_INT64_T, status.MPI_SOURCE,
               kWorkTag, MPI_COMM_WORLD);
      next_ += static_cast<std::size_t>(chunk);
      rank.chunk = chunk;
      rank.handedOut = std::chrono::steady_clock::now();
      rank.working = chunk > 0;
    } else {
      throw std::runtime_error("rank " + std::to_string(status.MPI_SOURCE) +
                               " sent a message of unknown tag " + std::to_string(status.MPI_TAG));
    }
  }
}

}  // namespace quillmere
