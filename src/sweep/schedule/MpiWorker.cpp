/*
 * Loops over asking rank 0 for a batch, running it and sending each result to the writer, until an
 * empty batch or a stop ends it.
 */
#include "sweep/schedule/MpiWorker.h"

#include <mpi.h>

namespace quillmere {

void MpiWorker::work(const RunFunction& runOne, const std::atomic<bool>& stop) const {
  std::vector<std::int64_t> batch;
  while (!stop) {
    MPI_Send(nullptr, 0, MPI_BYTE, 0, kRequestTag, MPI_COMM_WORLD);
    MPI_Status status;
    MPI_Probe(0, kWorkTag, MPI_COMM_WORLD, &status);
    int size = 0;
    MPI_Get_count(&status, MPI_INT64_T, &size);
    batch.resize(static_cast<std::size_t>(size));
    MPI_Recv(batch.data(), size, MPI_INT64_T, 0, kWorkTag, MPI_COMM_WORLD, MPI_STATUS_IGNORE);
    if (batch.empty()) {
      // Rank 0 struck this rank off when it sent the empty batch, so only a separate writer needs
      // telling.
      sendingDone();
      return;
    }
    for (const std::int64_t run : batch) {
      if (stop) break;
      if (std::optional<RunResult> result = runOne(run)) {
        const std::string bytes = encode(*result);
        MPI_Send(bytes.data(), static_cast<int>(bytes.size()), MPI_BYTE, writer_, kResultTag,
                 MPI_COMM_WORLD);
      }
    }
  }
  leave();
}

void MpiWorker::leave() const {
  MPI_Send(nullptr, 0, MPI_BYTE, 0, kLeavingTag, MPI_COMM_WORLD);
  sendingDone();
}

void MpiWorker::sendingDone() const {
  // Rank 0 would try to decode an empty result message, and it learns of the end by other means.
  if (writer_ != 0) MPI_Send(nullptr, 0, MPI_BYTE, writer_, kResultTag, MPI_COMM_WORLD);
}

}  // namespace quillmere
