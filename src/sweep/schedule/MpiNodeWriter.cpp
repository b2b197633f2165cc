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
    const MpiMessage message = takeMessage(bytes);
    if (std::find(workers_.begin(), workers_.end(), message.source) == workers_.end()) {
      throw std::runtime_error("rank " + std::to_string(message.source) +
                               " of another node sent to this node's writer");
    }
    if (message.tag == kResultTag) {
      sink(decodeRunResult(bytes));
    } else if (message.tag == kLeavingTag) {
      --sending;
    } else {
      throw std::runtime_error("rank " + std::to_string(message.source) +
                               " sent a message of unknown tag " + std::to_string(message.tag));
    }
  }
}

}  // namespace quillmere
