// What rank 0's hand-out costs in MPI alone: every other rank asks for work with a small
// request and waits for a small answer, as a rank asking for its next batch does, and rank 0
// answers whoever asks. Prints the requests rank 0 answers per second.
//   mpirun -np N build/release/bench/mpi_round_trip [requests per rank]
#include <mpi.h>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kAsk = 1;
constexpr int kAnswer = 2;

}  // namespace

int main(int argc, char** argv) {
  MPI_Init(&argc, &argv);
  int rank = 0;
  int size = 0;
  MPI_Comm_rank(MPI_COMM_WORLD, &rank);
  MPI_Comm_size(MPI_COMM_WORLD, &size);
  const long perRank = argc > 1 ? std::atol(argv[1]) : 200000;
  std::array<char, 16> request{};  // a batch request's size
  std::array<char, 64> answer{};   // a batch of a few run numbers
  MPI_Barrier(MPI_COMM_WORLD);
  const double start = MPI_Wtime();
  if (rank == 0) {
    for (long i = 0; i < perRank * (size - 1); ++i) {
      MPI_Status status;
      MPI_Recv(request.data(), request.size(), MPI_BYTE, MPI_ANY_SOURCE, kAsk, MPI_COMM_WORLD,
               &status);
      MPI_Send(answer.data(), answer.size(), MPI_BYTE, status.MPI_SOURCE, kAnswer,
               MPI_COMM_WORLD);
    }
    const double seconds = MPI_Wtime() - start;
    std::printf("%d ranks asking, %ld requests each: rank 0 answered %.0f requests/s\n",
                size - 1, perRank, static_cast<double>(perRank * (size - 1)) / seconds);
  } else {
    for (long i = 0; i < perRank; ++i) {
      MPI_Send(request.data(), request.size(), MPI_BYTE, 0, kAsk, MPI_COMM_WORLD);
      MPI_Recv(answer.data(), answer.size(), MPI_BYTE, 0, kAnswer, MPI_COMM_WORLD,
               MPI_STATUS_IGNORE);
    }
  }
  MPI_Finalize();
  return 0;
}
