// A work queue: a rank asks when it has run its batch, so a slow rank holds up no other (see
// RunBatches for the batch sizes).
#include "sweep/schedule/MpiScheduler.h"

#include <mpi.h>

#include <numeric>
#include <stdexcept>
#include <string>

#include "sweep/schedule/MpiInbox.h"

namespace quillmere {

namespace {

// Ranks 1 to size - 1; a job of one rank gives an empty list, so no rank counts as working.
std::vector<int> allButRankZero(const MpiWorld& world) {
  std::vector<int> ranks(static_cast<std::size_t>(world.size() - 1));
  std::iota(ranks.begin(), ranks.end(), 1);
  return ranks;
}

}  // namespace

MpiScheduler::MpiScheduler(const MpiWorld& world) : MpiScheduler(world, allButRankZero(world)) {}

MpiScheduler::MpiScheduler(const MpiWorld& world, const std::vector<int>& askers)
    : batches_(world.size(), askers) {}

MpiScheduler::~MpiScheduler() {
  const std::vector<std::int64_t> none;
  // An empty list replaces the one from the last schedule call, which may be gone by now. Each
  // rank that still asks then gets an empty batch, and late results are dropped as there is no
  // sink.
  batches_.start(none);
  const std::atomic<bool> stopped{true};
  serve(nullptr, stopped);
}

void MpiScheduler::schedule(const std::vector<std::int64_t>& runs, const RunFunction&,
                            const ResultSink& sink, const std::atomic<bool>& stop) {
  batches_.start(runs);
  serve(&sink, stop);
}

void MpiScheduler::serve(const ResultSink* sink, const std::atomic<bool>& stop) {
  std::string bytes;
  // MPI delivers one sender's messages in order, so the results a rank sends here are taken before
  // the request or leaving message that ends its work.
  while (batches_.anyWorking()) {
    const MpiMessage message = takeMessage(bytes);
    if (message.tag == kResultTag) {
      if (sink) (*sink)(decodeRunResult(bytes));
    } else if (message.tag == kLeavingTag) {
      batches_.leave(message.source);
    } else if (message.tag == kRequestTag) {
      // The batch is a view into the run list, sent without a copy. An empty one goes out too,
      // since the asking rank is blocked until it gets an answer.
      const std::span<const std::int64_t> batch =
          batches_.next(message.source, RunBatches::Clock::now(), stop);
      MPI_Send(batch.data(), static_cast<int>(batch.size()), MPI_INT64_T, message.source,
               kWorkTag, MPI_COMM_WORLD);
    } else {
      throw std::runtime_error("rank " + std::to_string(message.source) +
                               " sent a message of unknown tag " + std::to_string(message.tag));
    }
  }
}

}  // namespace quillmere
