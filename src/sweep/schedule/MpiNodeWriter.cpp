/*
 * Receives the encoded results of one node's workers and passes each, decoded, to the sink, until
 * every worker has signed off with an empty message.
 */
#include "sweep/schedule/MpiNodeWriter.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "sweep/schedule/MpiInbox.h"

namespace quillmere {

void MpiNodeWriter::schedule(const std::vector<std::int64_t>&, const RunFunction&,
                             const ResultSink& sink, const std::atomic<bool>&) {
  std::string bytes;
  for (std::size_t sending = workers_.size(); sending > 0;) {
    // Results only: rank 0 may already ask what the writer wrote, to be answered after.
    const MpiMessage message = takeMessage(bytes, kResultTag);
    if (std::find(workers_.begin(), workers_.end(), message.source) == workers_.end()) {
      throw std::runtime_error("rank " + std::to_string(message.source) +
                               " of another node sent a result to this node's writer");
    }
    // MPI keeps one sender's messages of a tag in order, so an empty one comes after all that
    // worker's results; three workers need three.
    if (bytes.empty()) {
      --sending;
    } else {
      sink(decodeRunResult(bytes));
    }
  }
}

}  // namespace quillmere
