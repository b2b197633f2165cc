// The databases a node's writer keeps in the node's own folder (on its local disk) in an MPI
// job with one writer per node: this job's, and those an earlier job on this node left there
// when it was stopped before it could merge them into the job's database.
//
// A node database of `results.sqlite` is `DIR/results.sqlite.node-R`, R the rank of the
// writer that made it; it is handed in as a copy beside the job's database,
// `results.sqlite.from-node-R-I`, which rank 0 merges and removes.
#pragma once

#include <string>
#include <vector>

#include "sweep/plan/SweepPlan.h"

namespace quillmere {

class NodeDatabases {
 public:
  // The node databases of `database` in `folder` that the writer of rank `writer` keeps.
  NodeDatabases(std::string folder, std::string database, int writer);

  // "" when `folder` is a folder this process can write in, else what is wrong with it,
  // naming `option`.
  static std::string problemWith(const std::string& option, const std::string& folder);

  // This writer's database.
  std::string own() const;
  // The node databases of the job's database in the folder, of any writer, in name order.
  std::vector<std::string> present() const;
  // Copies each of `databases`, opened for the plan first so that what a stopped job left in
  // its write-ahead log is in the file and half-written runs are rolled back, beside the
  // job's database; gives the copies. Throws StoreError for a database of another sweep and
  // std::filesystem::filesystem_error for a failed copy.
  std::vector<std::string> handIn(const std::vector<std::string>& databases,
                                  const SweepPlan& plan) const;
  // Removes each of `databases` with its SQLite companions, once merged.
  static void remove(const std::vector<std::string>& databases);
  // Removes the copies beside `database` that a job stopped while it handed them in left
  // there; a copy is only ever read by the merge it was made for.
  static void removeLeftCopies(const std::string& database);

 private:
  std::string folder_;
  std::string database_;
  int writer_;
};

}  // namespace quillmere
