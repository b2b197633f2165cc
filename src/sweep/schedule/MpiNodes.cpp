/*
 * Works out which ranks share a node and who writes for each, by reductions within the node and
 * then gathers over the whole job. The constructor is collective, so every rank must reach it; the
 * queries afterwards only read the gathered table.
 */
#include "sweep/schedule/MpiNodes.h"

#include <mpi.h>

#include <climits>

namespace quillmere {

namespace {

MPI_Comm nodeOf(const MpiWorld& world, std::optional<int> pretend) {
  MPI_Comm node;
  if (pretend) {
    // With 8 ranks and 2 pretended nodes, ranks 0 to 3 get color 0 and ranks 4 to 7 color 1. The
    // wider type keeps the product from overflowing.
    const int color = static_cast<int>(static_cast<long long>(world.rank()) * *pretend /
                                       world.size());
    MPI_Comm_split(MPI_COMM_WORLD, color, world.rank(), &node);
  } else {
    MPI_Comm_split_type(MPI_COMM_WORLD, MPI_COMM_TYPE_SHARED, world.rank(), MPI_INFO_NULL, &node);
  }
  return node;
}

}  // namespace

MpiNodes::MpiNodes(const MpiWorld& world, std::optional<int> pretend)
    : rank_(world.rank()), writerOf_(static_cast<std::size_t>(world.size())) {
  MPI_Comm node = nodeOf(world, pretend);
  // Rank 0 bids the largest int, so it loses to any other rank; that value survives the minimum
  // only where rank 0 is alone.
  const int candidate = world.rank() == 0 ? INT_MAX : world.rank();
  int writer = 0;
  MPI_Allreduce(&candidate, &writer, 1, MPI_INT, MPI_MIN, node);
  int lowest = 0;
  MPI_Allreduce(&rank_, &lowest, 1, MPI_INT, MPI_MIN, node);
  MPI_Comm_free(&node);
  if (writer == INT_MAX) writer = -1;
  MPI_Allgather(&writer, 1, MPI_INT, writerOf_.data(), 1, MPI_INT, MPI_COMM_WORLD);
  std::vector<int> lowestOf(writerOf_.size());
  MPI_Allgather(&lowest, 1, MPI_INT, lowestOf.data(), 1, MPI_INT, MPI_COMM_WORLD);
  for (std::size_t r = 0; r < lowestOf.size(); ++r) {
    // A rank that is its own node's lowest opens a new node: lowest ranks 0, 1, 0, 1 give two
    // nodes, numbered 0 and 1.
    if (lowestOf[r] == static_cast<int>(r)) {
      if (static_cast<int>(r) == lowest) node_ = nodes_;
      ++nodes_;
    }
  }
}

std::vector<int> MpiNodes::writers() const {
  std::vector<int> ranks;
  for (std::size_t r = 0; r < writerOf_.size(); ++r) {
    if (writerOf_[r] == static_cast<int>(r)) ranks.push_back(static_cast<int>(r));
  }
  return ranks;
}

std::vector<int> MpiNodes::workers() const {
  std::vector<int> ranks;
  // Starts at 1 because rank 0 never runs runs.
  for (std::size_t r = 1; r < writerOf_.size(); ++r) {
    if (writerOf_[r] != static_cast<int>(r)) ranks.push_back(static_cast<int>(r));
  }
  return ranks;
}

std::vector<int> MpiNodes::workersOfThisNode() const {
  std::vector<int> ranks;
  for (const int r : workers()) {
    if (writerOf_.at(static_cast<std::size_t>(r)) == writer()) ranks.push_back(r);
  }
  return ranks;
}

}  // namespace quillmere
