// The databases of a sweep's shards joined into one, checking that they agree: the merge
// command's work, and what an MPI job with a writer per node does with its node databases.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quillmere {

struct MergedRuns {
  std::int64_t total = 0;             // runs of the sweep
  std::vector<std::int64_t> missing;  // runs that no input holds, in order
};

// Merges the shards, and the output too when it holds a sweep already, into the output. The
// result is built beside the output and renamed over it only when every input was accepted;
// the output is locked against writers for the whole merge and every shard against writers.
// Throws StoreError for a database refused or in use, SweepFileError for a stored sweep file
// this version cannot read.
MergedRuns mergeShards(const std::string& output, const std::vector<std::string>& shards);

}  // namespace quillmere
