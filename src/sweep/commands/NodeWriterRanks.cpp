// Rank 0 and the writers talk in turns (see MpiTag): each writer says whether it can start;
// rank 0 asks every writer to hand in its node databases, merges them and says whether it
// did; that once before any run is handed out and once after the last run was handed out,
// when each writer first tells what became of the runs it wrote. A writer speaks only when
// asked, so that nothing comes to rank 0 while it hands out runs but requests.
// Until the runs are handed out every refusal ends the job cleanly, one error line from rank
// 0; a failure later ends every rank at once, as a kill would, and the next job resumes.
#include "sweep/commands/NodeWriterRanks.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>

#include "program/ErrorReport.h"
#include "program/ExitStatus.h"
#include "program/ProgressMeter.h"
#include "program/StopSignal.h"
#include "sweep/commands/Subcommand.h"
#include "sweep/execute/RunExecutor.h"
#include "sweep/plan/SweepFile.h"
#include "sweep/runner/NodeDatabases.h"
#include "sweep/runner/ShardMerge.h"
#include "sweep/runner/SweepRunner.h"
#include "sweep/schedule/MpiNodeWriter.h"
#include "sweep/schedule/MpiScheduler.h"
#include "sweep/schedule/MpiWorker.h"
#include "sweep/store/ResultStore.h"
#include "sweep/store/StoreError.h"

namespace quillmere {

namespace {

constexpr const char* kOption = "--node-db";
constexpr const char* kYes = "1";
constexpr const char* kNo = "0";
constexpr const char* kFailure = "error: ";
constexpr const char* kRefusal = "refused: ";  // a node database the job cannot take
constexpr const char* kEnds = "ends ";         // the job's status, when a merge did not take

std::string written(const RunsWritten& runs) {
  return std::to_string(runs.finished) + " " + std::to_string(runs.failed) + " " +
         std::to_string(runs.lateWarmUps);
}

RunsWritten writtenFrom(const std::string& text) {
  RunsWritten runs;
  std::istringstream(text) >> runs.finished >> runs.failed >> runs.lateWarmUps;
  return runs;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Rank 0's side of the talk with the node writers.
class Writers {
 public:
  Writers(const MpiWorld& world, const MpiNodes& nodes) : world_(world), ranks_(nodes.writers()) {}

  // The first writer's problem, or "".
  std::string readiness() const {
    std::string problem;
    for (const int rank : ranks_) {
      std::string said = world_.receive(rank, kReadyTag);
      if (problem.empty()) problem = std::move(said);
    }
    return problem;
  }
  void dismiss() const {
    for (const int rank : ranks_) world_.send(rank, kCollectTag, kNo);
  }
  // Merges what the writers hand in into the database, then removes the copies; throws what
  // failed, after telling the writers to keep their node databases.
  void collect(const std::string& database) const {
    NodeDatabases::removeLeftCopies(database);  // before any writer copies
    for (const int rank : ranks_) world_.send(rank, kCollectTag, kYes);
    mergeHandedIn(database);
  }
  // The same at the end, after each writer has told what became of its runs.
  RunsWritten collectLast(const std::string& database) const {
    for (const int rank : ranks_) world_.send(rank, kCollectTag, kYes);
    RunsWritten runs;
    for (const int rank : ranks_) runs += writtenFrom(world_.receive(rank, kWrittenTag));
    mergeHandedIn(database);
    return runs;
  }

 private:
  void mergeHandedIn(const std::string& database) const {
    std::vector<std::string> copies;
    std::string failure;
    StoreError::Kind failureKind = StoreError::Kind::Failed;
    for (const int rank : ranks_) {
      const std::string said = world_.receive(rank, kCollectedTag);
      const bool refused = said.rfind(kRefusal, 0) == 0;
      if (refused || said.rfind(kFailure, 0) == 0) {
        if (failure.empty()) {
          failure = said.substr(std::string(refused ? kRefusal : kFailure).size());
          failureKind = refused ? StoreError::Kind::Refused : StoreError::Kind::Failed;
        }
      } else {
        for (std::string& copy : linesOf(said)) copies.push_back(std::move(copy));
      }
    }
    try {
      if (!failure.empty()) throw StoreError(failureKind, failure);
      if (!copies.empty()) mergeShards(database, copies);
    } catch (const std::exception& error) {
      NodeDatabases::remove(copies);
      const auto* store = dynamic_cast<const StoreError*>(&error);
      const bool refused = store && store->kind() == StoreError::Kind::Refused;
      const int status = refused ? kExitBadInput : kExitFailed;
      for (const int rank : ranks_) world_.send(rank, kMergedTag, kEnds + std::to_string(status));
      throw;
    }
    NodeDatabases::remove(copies);
    for (const int rank : ranks_) world_.send(rank, kMergedTag, kYes);
  }

  const MpiWorld& world_;
  std::vector<int> ranks_;
};

int reportFailure(const std::exception& error) {
  if (dynamic_cast<const SweepFileError*>(&error)) return reportError(kExitBadInput, error.what());
  if (const auto* store = dynamic_cast<const StoreError*>(&error)) return reportError(*store);
  return reportError(kExitFailed, error.what());
}

// Rank 0 from the first merge on: hands out the runs the database lacks, waits for the
// writers, merges.
int handOut(const NodeWriterOptions& options, const SweepPlan& plan, const Writers& writers,
            MpiScheduler& scheduler, const StopSignal& signal) {
  std::optional<ResultStore> store = ResultStore::openForRun(options.database, plan);
  const std::vector<std::int64_t> runs = options.shard.select(store->runsToDo(plan.runCount()));
  scheduler.schedule(
      runs, {}, [](RunResult&&) {}, signal.flag());
  store.reset();
  return finishRuns(writers.collectLast(options.database), plan, signal.exitStatus());
}

// A writer hands in the node databases in its folder; gives 0 when rank 0 merged them, after
// which they are removed, or else the status the job ends with.
int handIn(const MpiWorld& world, const NodeDatabases& node, const SweepPlan& plan) {
  const std::vector<std::string> present = node.present();
  try {
    world.send(0, kCollectedTag, joined(node.handIn(present, plan)));
  } catch (const StoreError& error) {
    const bool refused = error.kind() == StoreError::Kind::Refused;
    world.send(0, kCollectedTag, (refused ? kRefusal : kFailure) + std::string(error.what()));
  } catch (const std::exception& error) {
    world.send(0, kCollectedTag, kFailure + std::string(error.what()));
  }
  const std::string merged = world.receive(0, kMergedTag);
  if (merged != kYes) return std::stoi(merged.substr(std::string(kEnds).size()));
  NodeDatabases::remove(present);
  return 0;
}

// A writer that will take no results: waits until its node's ranks have sent their last.
int drain(const MpiWorld& world, const MpiNodes& nodes, int status) {
  MpiNodeWriter(world, nodes.workersOfThisNode()).schedule({}, {}, [](RunResult&&) {}, {});
  return status;
}

std::string folderOf(const NodeWriterOptions& options, const MpiNodes& nodes) {
  if (!options.pretendNodes) return options.nodeFolder;
  return (std::filesystem::path(options.nodeFolder) / ("node-" + std::to_string(nodes.node())))
      .string();
}

}  // namespace

int handOutToNodes(const NodeWriterOptions& options, const MpiWorld& world, const MpiNodes& nodes) {
  MpiScheduler scheduler(world, nodes.workers());  // sends the workers away on any return
  const Writers writers(world, nodes);
  std::string problem = writers.readiness();
  std::optional<SweepPlan> plan;
  bool made = false;
  try {
    plan = readSweepFile(options.sweepFile);
    if (problem.empty()) problem = NodeDatabases::problemWith(kOption, options.nodeFolder);
    if (!problem.empty()) {
      writers.dismiss();
      return reportError(kExitBadInput, problem);
    }
    // Made, or grown to the sweep file, before the node databases join it.
    made = !std::filesystem::exists(options.database);
    ResultStore::openForRun(options.database, *plan);
  } catch (const std::exception& error) {
    writers.dismiss();
    return reportFailure(error);
  }
  const StopSignal signal;
  try {
    writers.collect(options.database);
  } catch (const std::exception& error) {
    // A node database the job refuses leaves no trace of it: the sweep made for it goes.
    const auto* store = dynamic_cast<const StoreError*>(&error);
    if (made && store && store->kind() == StoreError::Kind::Refused) {
      NodeDatabases::remove({options.database});
    }
    return reportFailure(error);
  }
  try {
    return handOut(options, *plan, writers, scheduler, signal);
  } catch (const std::exception& error) {
    reportFailure(error);
    world.abort(kExitFailed);
  }
}

int writeForNode(const NodeWriterOptions& options, const MpiWorld& world, const MpiNodes& nodes) {
  const std::string folder = folderOf(options, nodes);
  std::optional<SweepPlan> plan;
  std::string problem;
  try {
    plan = readSweepFile(options.sweepFile);
    problem = NodeDatabases::problemWith(kOption, options.nodeFolder);
    if (!problem.empty()) problem += " on the node of rank " + std::to_string(world.rank());
    if (problem.empty() && options.pretendNodes) std::filesystem::create_directories(folder);
  } catch (const std::exception& error) {
    problem = error.what();
  }
  world.send(0, kReadyTag, problem);
  if (world.receive(0, kCollectTag) != kYes) return drain(world, nodes, 0);
  const NodeDatabases node(folder, options.database, world.rank());
  if (const int ends = handIn(world, node, *plan)) return drain(world, nodes, ends);

  const StopSignal signal;
  RunsWritten runs;
  try {
    ResultStore store = ResultStore::openForRun(node.own(), *plan);
    MpiNodeWriter scheduler(world, nodes.workersOfThisNode());
    ProgressMeter progress(ProgressMeter::Style::None, "runs");
    runs = writeRuns(*plan, store, {}, 0, scheduler, signal.flag(), progress);
  } catch (const std::exception& error) {
    reportFailure(error);
    world.abort(kExitFailed);
  }
  // Asked only once rank 0 has handed out the last run: until then it takes no other message.
  world.receive(0, kCollectTag);
  world.send(0, kWrittenTag, written(runs));
  const int ends = handIn(world, node, *plan);
  return ends != 0 ? ends : signal.exitStatus();
}

int runForNode(const NodeWriterOptions& options, const MpiWorld& world, const MpiNodes& nodes) {
  return runHandedRuns(options.sweepFile, MpiWorker(world, nodes.writer()));
}

int runHandedRuns(const std::string& sweepFile, const MpiWorker& worker) {
  try {
    const SweepPlan plan = readSweepFile(sweepFile);
    const StopSignal signal;
    const RunExecutor executor(plan, signal.flag());
    worker.work([&](std::int64_t r) { return executor(r); }, signal.flag());
    return signal.exitStatus();
  } catch (const SweepFileError&) {
    worker.leave();
    return kExitBadInput;
  }
}

}  // namespace quillmere
