// Reads and checks the whole sweep file, opens the database, then hands the runs left to
// the scheduler; this thread writes each finished run as it comes. Under an MPI launcher
// rank 0 does this and the other ranks run the runs; with --node-db a writer per node takes
// rank 0's writing (see NodeWriterRanks).
#include "sweep/commands/RunCommand.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>

#include "sweep/schedule/LocalScheduler.h"
#ifdef QUILLMERE_WITH_MPI
#include "sweep/commands/NodeWriterRanks.h"
#include "sweep/schedule/MpiScheduler.h"
#include "sweep/schedule/MpiWorker.h"
#endif
#include "program/ProgressMeter.h"
#include "program/StopSignal.h"
#include "sweep/plan/NumberText.h"
#include "sweep/plan/Shard.h"
#include "sweep/plan/SweepFile.h"
#include "sweep/runner/PrecisionRounds.h"
#include "sweep/runner/SweepRunner.h"
#include "sweep/store/ResultStore.h"

namespace quillmere {

namespace {

struct RunOptions {
  std::string sweepFile;
  std::string database;
  int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  bool quiet = false;
  Shard shard;
  std::string precision;  // METRIC=HALF_WIDTH, or empty
  std::int32_t maxReplicates = 1000;
  std::string nodeFolder;  // --node-db: one writer per node, into this folder of each node
};

// For tests on one machine: the ranks parted into this many pretend nodes.
constexpr const char* kPretendNodes = "QUILLMERE_PRETEND_NODES";

// An option at odds with the sweep file or with another option.
class RunOptionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The exception's dynamic type picks the status: sweep file and option errors are bad input, and a
// StoreError decides by its own kind. An error type not named here ends as kExitFailed, so a new
// kind of bad input needs its own test above the last line.
int reportRunError(const std::exception& error) {
  if (const auto* file = dynamic_cast<const SweepFileError*>(&error)) {
    return reportError(kExitBadInput, file->what());
  }
  if (const auto* store = dynamic_cast<const StoreError*>(&error)) {
    return reportError(*store);
  }
  if (dynamic_cast<const RunOptionError*>(&error)) return reportError(kExitBadInput, error.what());
  return reportError(kExitFailed, error.what());
}

// --quiet wins over everything; otherwise standard error being a terminal decides, so a run
// redirected to a log gets lines.
ProgressMeter::Style progressStyle(const RunOptions& options) {
  if (options.quiet) return ProgressMeter::Style::None;
  return isatty(STDERR_FILENO) ? ProgressMeter::Style::Bar : ProgressMeter::Style::Lines;
}

// The runs left of the file's sweep, or of this shard of it.
RunsWritten runWhole(const RunOptions& options, const SweepPlan& plan, ResultStore& store,
                     Scheduler& scheduler, const StopSignal& signal) {
  // The shard picks from the runs the store still lists as left, while the total is taken from the
  // full plan, done runs included. On a resumed sweep runs.size() is therefore smaller than total.
  const std::vector<std::int64_t> runs = options.shard.select(store.runsToDo(plan.runCount()));
  const std::int64_t total = options.shard.runsOf(plan.runCount());
  // This line appears even with --quiet, which governs only the progress meter.
  if (const auto kept = store.keptRuns()) {
    std::fprintf(stderr, "grew the sweep in %s: kept its %lld done runs, %zu runs to do\n",
                 options.database.c_str(), static_cast<long long>(*kept), runs.size());
  }
  ProgressMeter progress(progressStyle(options), "runs");
  return writeRuns(plan, store, runs, total, scheduler, signal.flag(), progress);
}

// Each refusal here is a RunOptionError, thrown before the database is opened, so a rule that
// cannot be used leaves the database as it was.
PrecisionTarget precisionTarget(const RunOptions& options, const SweepPlan& file) {
  if (options.shard.count > 1) {
    throw RunOptionError(
        "--precision: a precision run picks each round's runs from the last round's results, "
        "so it cannot be split into shards; run it whole, with --jobs for the cores");
  }
  // The default cap is held to this too: a file with 2000 replicates is refused with --precision
  // alone, since 1000 < 2000, until --max-replicates is raised. Equal counts pass.
  if (options.maxReplicates < file.replicates) {
    throw RunOptionError("--max-replicates: " + std::to_string(options.maxReplicates) +
                         " is fewer than the " + std::to_string(file.replicates) +
                         " replicates the sweep file gives");
  }
  // std::invalid_argument is a logic_error, not a runtime_error, so without this conversion it
  // would slip past the catch in runAndWrite.
  try {
    return PrecisionTarget::parse(options.precision, options.maxReplicates);
  } catch (const std::invalid_argument& error) {
    throw RunOptionError(std::string("--precision: ") + error.what());
  }
}

// Rounds of the runs the precision rule asks for, until it asks for none; a stop or a failed
// run ends them. `plan` has the cap's replicates, of which the rule runs a part; `first` are
// the sweep file's.
RunsWritten runToPrecision(const RunOptions& options, const SweepPlan& plan, std::int32_t first,
                           const PrecisionTarget& target, ResultStore& store, Scheduler& scheduler,
                           const StopSignal& signal) {
  RunsWritten written;
  ProgressMeter progress(progressStyle(options), "runs");
  for (int round = 1;; ++round) {
    // Nothing but the counts is carried from round to round: the rule reads the store anew, so it
    // sees the results writeRuns has just stored, and a later invocation continues from what is
    // there. Only the round number starts again at 1.
    const PrecisionRounds rounds = PrecisionRounds::read(plan, first, target, store);
    // This can hold in the first round already, when earlier invocations met the rule; the counts
    // returned are then those of a fresh RunsWritten.
    if (rounds.runsToDo.empty()) {
      std::fprintf(stderr, "precision: %s\n", rounds.outcome(target).c_str());
      return written;
    }
    written +=
        writeRuns(plan, store, rounds.runsToDo, static_cast<std::int64_t>(rounds.runsToDo.size()),
                  scheduler, signal.flag(), progress, "round " + std::to_string(round) + " ");
    // Returning here skips the outcome line above, which is printed only once the rule asks for no
    // more runs.
    if (signal.exitStatus() != 0 || written.failed > 0) return written;
  }
}

// Opens the database, hands the runs left to the scheduler and writes their results.
int runAndWrite(const RunOptions& options, Scheduler& scheduler) {
  try {
    const SweepPlan file = readSweepFile(options.sweepFile);
    std::optional<PrecisionTarget> target;
    if (!options.precision.empty()) target = precisionTarget(options, file);
    const std::string precision =
        target ? std::string(target->metric->name) + "=" + numberText(target->halfWidth) : "";
    const SweepPlan plan =
        target ? withReplicates(file, target->maxReplicates,
                                "the most that run --precision " + precision + " may reach")
               : file;
    // Before the database opens: a growth is one transaction that a stop request lets finish.
    const StopSignal signal;
    ResultStore store = ResultStore::openForRun(options.database, plan);
    if (target) store.setPrecision(precision, file.replicates);
    const RunsWritten written =
        target ? runToPrecision(options, plan, file.replicates, *target, store, scheduler, signal)
               : runWhole(options, plan, store, scheduler, signal);
    return finishRuns(written, plan, signal.exitStatus());
  } catch (const std::runtime_error& error) {
    return reportRunError(error);
  }
}

#ifdef QUILLMERE_WITH_MPI
// Rank 0 writes; the others only run runs, and leave the error messages to rank 0.
int runOnRanks(const RunOptions& options, const MpiWorld& world) {
  if (world.rank() == 0) {
    MpiScheduler scheduler(world);
    return runAndWrite(options, scheduler);
  }
  return runHandedRuns(options.sweepFile, MpiWorker(world));
}
#endif

#ifdef QUILLMERE_WITH_MPI
// The pretend nodes asked for in the environment, if any; throws RunOptionError for a value
// that is not a count.
std::optional<int> pretendNodes() {
  const char* text = std::getenv(kPretendNodes);
  if (!text) return std::nullopt;
  char* end = nullptr;
  const long count = std::strtol(text, &end, 10);
  if (*text == '\0' || *end != '\0' || count < 1 || count > 1000000) {
    throw RunOptionError(std::string(kPretendNodes) + ": '" + text +
                         "' is not a count of nodes (1 or more)");
  }
  return static_cast<int>(count);
}

// Each rank takes its part; every rank sees the same grouping, so a job that leaves no rank
// to run runs ends on every rank without a message passed.
int runWithNodeWriters(const RunOptions& options, const MpiWorld& world) {
  std::optional<int> pretend;
  try {
    pretend = pretendNodes();
  } catch (const RunOptionError& error) {
    return world.rank() == 0 ? reportError(kExitBadInput, error.what()) : kExitBadInput;
  }
  const MpiNodes nodes(world, pretend);
  if (nodes.workers().empty()) {
    if (world.rank() != 0) return kExitBadInput;
    return reportError(kExitBadInput,
                       "--node-db: the " + std::to_string(world.size()) + " ranks on " +
                           std::to_string(nodes.nodes()) +
                           " nodes leave none to run runs: rank 0 hands out the runs and one "
                           "rank of each node writes; start more ranks");
  }
  const NodeWriterOptions nodeOptions{options.sweepFile, options.database, options.nodeFolder,
                                      pretend.has_value(), options.shard};
  if (world.rank() == 0) return handOutToNodes(nodeOptions, world, nodes);
  if (nodes.writes()) return writeForNode(nodeOptions, world, nodes);
  return runForNode(nodeOptions, world, nodes);
}
#endif

// --node-db's refusals that need no MPI.
int refuseNodeFolder(const RunOptions& options) {
  if (!options.precision.empty()) {
    return reportError(kExitBadInput,
                       "--node-db: a precision run picks each round's runs from the last round's "
                       "results on one machine; run it without --node-db and without mpirun");
  }
#ifdef QUILLMERE_WITH_MPI
  return reportError(kExitBadInput,
                     "--node-db: needs an MPI job of several ranks (mpirun or srun); one "
                     "process writes its database itself");
#else
  return reportError(kExitBadInput, "--node-db: this quillmere-sweep was built without MPI");
#endif
}

int run(const RunOptions& options) {
  const bool nodeWriters = !options.nodeFolder.empty();
#ifdef QUILLMERE_WITH_MPI
  std::optional<MpiWorld> world;
  if (MpiWorld::launched()) world.emplace();
  const bool ranks = world && world->size() > 1;
  if (nodeWriters && (!ranks || !options.precision.empty())) {
    // Every rank reads the same command line, so each ends here without a message passed.
    return world && world->rank() != 0 ? kExitBadInput : refuseNodeFolder(options);
  }
  if (ranks && !options.precision.empty()) {
    if (world->rank() != 0) return kExitBadInput;
    return reportError(kExitBadInput,
                       "--precision: a precision run picks each round's runs from the last "
                       "round's results on one machine; run it without mpirun, with --jobs");
  }
  if (nodeWriters) return runWithNodeWriters(options, *world);
  if (ranks) return runOnRanks(options, *world);
#else
  if (nodeWriters) return refuseNodeFolder(options);
#endif
  LocalScheduler scheduler(options.jobs);
  return runAndWrite(options, scheduler);
}

}  // namespace

Subcommand addRunCommand(CLI::App& app) {
  auto options = std::make_shared<RunOptions>();
  CLI::App* command =
      app.add_subcommand("run", "run every run of the sweep not yet in the database");
  command->add_option("sweep", options->sweepFile, "the sweep file (TOML)")->required();
  command->add_option("--db", options->database, "the results database (SQLite)")->required();
  command->add_option("--jobs,-j", options->jobs, "runs at once")
      ->check(CLI::Range(1, 1024))
      ->capture_default_str();
  command->add_flag("--quiet", options->quiet, "no progress on standard error");
  command
      ->add_option_function<std::string>(
          "--shard", [options](const std::string& text) { options->shard = Shard::parse(text); },
          "run only the I-th of N parts of the runs (0 <= I < N), e.g. "
          "$SLURM_ARRAY_TASK_ID/16 in an array of 16 tasks")
      ->type_name("I/N")
      ->check([](const std::string& text) {
        try {
          Shard::parse(text);
          return std::string();
        } catch (const std::invalid_argument& error) {
          return std::string(error.what());
        }
      });
  CLI::Option* precision =
      command
          ->add_option("--precision", options->precision,
                       "after the file's replicates, add replicates to each point in rounds "
                       "until the 95% interval of METRIC is within +-HALF_WIDTH, by the "
                       "interval summary gives it (see docs/analysis.md)")
          ->type_name("METRIC=HALF_WIDTH")
          ->check([](const std::string& text) {
            try {
              PrecisionTarget::parse(text, 1);
              return std::string();
            } catch (const std::invalid_argument& error) {
              return std::string(error.what());
            }
          });
  command
      ->add_option("--max-replicates", options->maxReplicates,
                   "with --precision, the most replicates of any point")
      ->check(CLI::Range(1, 1000000))
      ->capture_default_str()
      ->needs(precision);
  command
      ->add_option("--node-db", options->nodeFolder,
                   "under mpirun: one rank of each node writes its node's results to a "
                   "database in DIR, a folder on the node's own disk, and rank 0 only hands "
                   "out runs; the node databases are merged into --db at the end (see "
                   "docs/cluster.md)")
      ->type_name("DIR")
      ->check(nonEmpty());
  return {command, [options] { return run(*options); }};
}

}  // namespace quillmere
