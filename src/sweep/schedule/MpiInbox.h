// The messages that come to a rank from any other, taken one at a time. Between polls that
// found nothing the rank sleeps rather than spin in MPI, leaving its core to the ranks that
// run runs.
#pragma once

#include <string>

namespace quillmere {

inline constexpr int kAnyTag = -1;  // MPI_ANY_TAG, which MPI promises is negative

struct MpiMessage {
  int source = 0;
  int tag = 0;
};

// Waits for the next message from any rank, of any tag or of `tag`, and receives its bytes
// into `bytes`.
MpiMessage takeMessage(std::string& bytes, int tag = kAnyTag);

}  // namespace quillmere
