// The merged database is built under a name of its own beside the output and renamed over
// it only when every input was accepted, so a refused merge writes nothing. The output is
// locked for the whole merge and every shard against writers, so that no merge loses what
// another merge or a run still writing adds. An existing output of the same sweep is one
// more input: merging again after the missing shards ran completes it.
#include "sweep/runner/ShardMerge.h"

#include <sys/stat.h>

#include <cstring>
#include <filesystem>

#include "program/FileReplacement.h"
#include "run/ShownValue.h"
#include "sweep/plan/SweepFile.h"
#include "sweep/store/DatabaseLock.h"
#include "sweep/store/ResultStore.h"

namespace quillmere {

namespace {

struct Input {
  std::string path;
  ResultStore store;
};

// The same run from two schedules: all but its timing and host agree.
bool sameContent(const RunResult& a, const RunResult& b) {
  return a.run == b.run && a.point == b.point && a.replicate == b.replicate && a.seed == b.seed &&
         a.failed == b.failed && a.message == b.message && a.metrics == b.metrics &&
         a.series == b.series && a.groups == b.groups;
}

// The file's companions only: a stale log must not be read against the renamed database.
void removeCompanions(const std::string& path) {
  for (const char* suffix : {"-wal", "-shm", "-journal"}) std::filesystem::remove(path + suffix);
}

// An empty file holds no runs: the one a stopped merge left as the lock of its output.
bool holdsSomething(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && status.st_size > 0;
}

// The output and each shard, the shards locked against writers; each checked to hold the
// first one's sweep. The locks go after the stores.
std::vector<Input> openInputs(const std::string& output, const std::vector<std::string>& shards,
                              bool outputIsInput, std::vector<DatabaseLock>& shardLocks) {
  std::vector<std::string> paths;
  if (outputIsInput) paths.push_back(output);
  for (const std::string& shard : shards) {
    shardLocks.emplace_back(shard, DatabaseLock::Mode::Read);
    paths.push_back(shard);
  }
  std::vector<Input> inputs;
  for (const std::string& path : paths) {
    ResultStore store = ResultStore::openForReading(path);
    if (!inputs.empty() && store.planHash() != inputs.front().store.planHash()) {
      throw StoreError(StoreError::Kind::Refused,
                       path + " holds another sweep than " + inputs.front().path + " (plan " +
                           store.planHash() + ", not " + inputs.front().store.planHash() + ")");
    }
    inputs.push_back({path, std::move(store)});
  }
  return inputs;
}

// The plan again from the sweep file stored in the first input.
SweepPlan planOf(Input& input) {
  SweepPlan plan = parseSweepFile(input.store.status().sweepFile, input.path);
  if (plan.hash() != input.store.planHash()) {
    throw StoreError(StoreError::Kind::Refused,
                     input.path + " was made by another version of quillmere-sweep (plan " +
                         input.store.planHash() + ", now " + plan.hash() + ")");
  }
  return plan;
}

// Copies every run of the inputs once; gives the runs that none of them holds.
std::vector<std::int64_t> mergeInto(const std::string& path, const SweepPlan& plan,
                                    std::vector<Input>& inputs) {
  ResultStore merged = ResultStore::openForRun(path, plan);
  for (auto& [name, input] : inputs) {
    input.readResults([&](RunResult&& result) {
      const std::optional<RunResult> earlier = merged.result(result.run);
      if (!earlier) {
        merged.write(result);
      } else if (!sameContent(*earlier, result)) {
        throw StoreError(StoreError::Kind::Refused,
                         "run " + std::to_string(result.run) + " in " + name +
                             " differs from the same run in an earlier input");
      }
    });
  }
  return merged.runsWithoutRow(plan.runCount());
}

[[noreturn]] void failWriting(const std::string& path, int error) {
  throw StoreError(StoreError::Kind::Failed,
                   "cannot write " + quotedPath(path) + ": " + std::strerror(error));
}

// Under the output's lock: reads the inputs, builds the merge and puts it in place.
MergedRuns mergeLocked(const std::string& output, const std::vector<std::string>& shards,
                       bool outputIsInput) {
  std::vector<DatabaseLock> shardLocks;
  std::vector<Input> inputs = openInputs(output, shards, outputIsInput, shardLocks);
  const SweepPlan plan = planOf(inputs.front());
  for (Input& input : inputs) input.store.checkAgainst(plan);

  FileReplacement building(output, "merging");
  if (const int error = building.create(); error != 0) failWriting(output, error);
  try {
    MergedRuns merged{plan.runCount(), mergeInto(building.path(), plan, inputs)};
    inputs.clear();
    removeCompanions(output);
    if (const int error = building.commit(); error != 0) failWriting(output, error);
    return merged;
  } catch (...) {
    removeCompanions(building.path());
    throw;
  }
}

}  // namespace

MergedRuns mergeShards(const std::string& output, const std::vector<std::string>& shards) {
  DatabaseLock outputLock(output, DatabaseLock::Mode::Write);
  try {
    return mergeLocked(output, shards, !outputLock.created() && holdsSomething(output));
  } catch (...) {
    outputLock.removeCreated();
    throw;
  }
}

}  // namespace quillmere
