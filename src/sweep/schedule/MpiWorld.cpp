/*
 * Wraps the start, end and blocking byte messages of the MPI job, holding this process's rank and
 * the job's size.
 */
#include "sweep/schedule/MpiWorld.h"

#include <mpi.h>

#include <cstdlib>

namespace quillmere {

bool MpiWorld::launched() {
  return std::getenv("OMPI_COMM_WORLD_SIZE") != nullptr || std::getenv("PMIX_RANK") != nullptr;
}

MpiWorld::MpiWorld() {
  // Threads of a rank run runs but never call MPI.
  int provided = 0;
  MPI_Init_thread(nullptr, nullptr, MPI_THREAD_FUNNELED, &provided);
  MPI_Comm_rank(MPI_COMM_WORLD, &rank_);
  MPI_Comm_size(MPI_COMM_WORLD, &size_);
}

MpiWorld::~MpiWorld() { MPI_Finalize(); }

void MpiWorld::send(int rank, MpiTag tag, std::string_view bytes) const {
  MPI_Send(bytes.data(), static_cast<int>(bytes.size()), MPI_BYTE, rank, tag, MPI_COMM_WORLD);
}

std::string MpiWorld::receive(int rank, MpiTag tag) const {
  MPI_Status status;
  // The probe waits without receiving, so the buffer can be sized to the message before it is
  // taken.
  MPI_Probe(rank, tag, MPI_COMM_WORLD, &status);
  int size = 0;
  MPI_Get_count(&status, MPI_BYTE, &size);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  MPI_Recv(bytes.data(), size, MPI_BYTE, rank, tag, MPI_COMM_WORLD, MPI_STATUS_IGNORE);
  return bytes;
}

void MpiWorld::abort(int status) const {
  MPI_Abort(MPI_COMM_WORLD, status);
  // MPI_Abort is not declared as never returning; this call keeps the function's noreturn promise.
  std::abort();
}

}  // namespace quillmere
