// The MPI job this process belongs to when an MPI launcher started it: joined on construction,
// left on destruction. Only the thread that made it talks MPI.
#pragma once

namespace quillmere {

// Messages between rank 0, which hands out runs and writes, and the ranks that run them.
enum MpiTag : int {
  kRequestTag = 1,  // to rank 0, empty: "give me runs"
  kWorkTag,         // from rank 0: the run numbers of a chunk; none means "stop"
  kResultTag,       // to rank 0: one finished run's encoded result
  kLeavingTag,      // to rank 0, empty: the rank was stopped and asks for nothing more
};

class MpiWorld {
 public:
  // True when the environment shows that mpirun (or srun with PMIx) started this process;
  // otherwise MPI is never touched and the program runs as a single process.
  static bool launched();

  MpiWorld();
  ~MpiWorld();
  MpiWorld(const MpiWorld&) = delete;
  MpiWorld& operator=(const MpiWorld&) = delete;

  int rank() const { return rank_; }
  int size() const { return size_; }

 private:
  int rank_ = 0;
  int size_ = 1;
};

}  // namespace quillmere
