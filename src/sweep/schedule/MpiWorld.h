// The MPI job this process belongs to when an MPI launcher started it: joined on construction,
// left on destruction. Only the thread that made it talks MPI.
#pragma once

#include <string>
#include <string_view>

namespace quillmere {

// Messages between rank 0, which hands out runs, the ranks that write results (rank 0, or
// one writer per node) and the ranks that run runs.
enum MpiTag : int {
  kRequestTag = 1,  // to rank 0, empty: "give me runs"
  kWorkTag,         // from rank 0: the run numbers of a batch; none means "stop"
  kResultTag,       // to the writer: one finished run's encoded result; to a node's writer,
                    // empty: the rank sends no more
  kLeavingTag,      // to rank 0, empty: the rank was stopped and asks for nothing more
  // Between rank 0 and the node writers (see NodeWriterRanks):
  kReadyTag,      // to rank 0: the node's folder is usable (empty), or the error line
  kCollectTag,    // from rank 0: "1", hand in the node's databases; "0", end here
  kCollectedTag,  // to rank 0: the copies of the node's databases, one path a line, or after
                  // "error: " what failed
  kMergedTag,     // from rank 0: "1" when the copies were merged into the database, else "0"
  kWrittenTag,    // to rank 0, asked by kCollectTag at the end: what became of the runs the
                  // node's writer wrote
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

  // A message of bytes to one rank, and the next of a tag from one rank; both wait.
  void send(int rank, MpiTag tag, std::string_view bytes) const;
  std::string receive(int rank, MpiTag tag) const;
  // Ends every rank of the job at once, with `status`: for a rank that cannot go on while
  // others wait on it.
  [[noreturn]] void abort(int status) const;

 private:
  int rank_ = 0;
  int size_ = 1;
};

}  // namespace quillmere
