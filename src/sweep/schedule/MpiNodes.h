// The ranks of an MPI job grouped by node, for a job with one writer per node: rank 0 hands
// out runs, the lowest other rank of each node writes the node's results, and the rest run
// runs. Made by every rank at once; each then knows every rank's part.
#pragma once

#include <optional>
#include <vector>

#include "sweep/schedule/MpiWorld.h"

namespace quillmere {

class MpiNodes {
 public:
  // The nodes as MPI sees them (the ranks that share memory), or, with `pretend`, the ranks
  // parted into that many nodes of consecutive ranks, as if on so many machines.
  MpiNodes(const MpiWorld& world, std::optional<int> pretend);

  int nodes() const { return nodes_; }
  // The node of this rank, 0 .. nodes()-1, numbered by their lowest ranks.
  int node() const { return node_; }
  // The rank that writes the results of this rank's node; -1 on a node of rank 0 alone.
  int writer() const { return writerOf_.at(static_cast<std::size_t>(rank_)); }
  bool writes() const { return writer() == rank_; }
  // Every node's writer, and every rank that runs runs, in rank order.
  std::vector<int> writers() const;
  std::vector<int> workers() const;
  // The ranks that run runs for this rank's node.
  std::vector<int> workersOfThisNode() const;

 private:
  int rank_;
  int nodes_ = 0;
  int node_ = 0;
  std::vector<int> writerOf_;  // by rank, its node's writer
};

}  // namespace quillmere
