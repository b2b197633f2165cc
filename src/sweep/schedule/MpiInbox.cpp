#include "sweep/schedule/MpiInbox.h"

#include <mpi.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace quillmere {

namespace {

// Twice as long each time up to the longest pause: that costs a waiting rank at most ~1 % of
// a batch, and the polling rank almost no CPU.
constexpr auto kShortestPause = std::chrono::microseconds(50);
constexpr auto kLongestPause = std::chrono::microseconds(2000);

}  // namespace

static_assert(kAnyTag == MPI_ANY_TAG);

MpiMessage takeMessage(std::string& bytes, int tag) {
  auto pause = kShortestPause;
  MPI_Status status;
  for (int arrived = 0;;) {
    MPI_Iprobe(MPI_ANY_SOURCE, tag, MPI_COMM_WORLD, &arrived, &status);
    if (arrived) break;
    std::this_thread::sleep_for(pause);
    pause = std::min(2 * pause, kLongestPause);
  }
  int size = 0;
  MPI_Get_count(&status, MPI_BYTE, &size);
  bytes.resize(static_cast<std::size_t>(size));
  MPI_Recv(bytes.data(), size, MPI_BYTE, status.MPI_SOURCE, status.MPI_TAG, MPI_COMM_WORLD,
           MPI_STATUS_IGNORE);
  return {status.MPI_SOURCE, status.MPI_TAG};
}

}  // namespace quillmere
