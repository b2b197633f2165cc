// Status of a sweep database: its runs done, failed and left, and rows of runs the sweep
// does not have, which run and merge refuse.
#include "sweep/commands/StatusCommand.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "analysis/SampleSummary.h"
#include "sweep/runner/PrecisionRounds.h"
#include "sweep/plan/SweepFile.h"
#include "sweep/store/ResultStore.h"

namespace quillmere {

namespace {

// Points done to different counts, as a precision run leaves them: the range and median.
void printReplicatesPerPoint(const std::vector<std::int64_t>& done) {
  std::vector<double> sorted(done.begin(), done.end());
  std::sort(sorted.begin(), sorted.end());
  if (sorted.empty() || sorted.front() == sorted.back()) return;
  std::printf("per point %g to %g done runs, median %g (summary's n gives each point's)\n",
              sorted.front(), sorted.back(), quantile(sorted, 0.5));
}

// A sweep run to a precision is done when its rule asks for no more runs; the runs that would
// fill every point to the cap are not left to do.
void printPrecision(ResultStore& store, const ResultStore::Status& s) {
  const SweepPlan plan = parseSweepFile(s.sweepFile, "the stored sweep file");
  const PrecisionTarget target = PrecisionTarget::parse(*s.precision, plan.replicates);
  const PrecisionRounds rounds =
      PrecisionRounds::read(plan, static_cast<std::int32_t>(s.firstReplicates), target, store);
  std::printf("left     %zu of those the precision rule asks for\n", rounds.runsToDo.size());
  std::printf("precision  %s\n", rounds.outcome(target).c_str());
}

int status(const std::string& path) {
  try {
    ResultStore store = ResultStore::openForReading(path);
    const ResultStore::Status s = store.status();
    if (s.precision && !s.donePerPoint.empty()) {
      const auto points = static_cast<long long>(s.donePerPoint.size());
      std::printf("runs     %lld at most: %lld points, each to at most %lld replicates\n",
                  static_cast<long long>(s.total), points,
                  static_cast<long long>(s.total) / points);
    } else {
      std::printf("runs     %lld\n", static_cast<long long>(s.total));
    }
    std::printf("done     %lld\n", static_cast<long long>(s.done));
    std::printf("failed   %lld\n", static_cast<long long>(s.failed));
    if (s.precision) {
      printPrecision(store, s);
    } else {
      std::printf("left     %lld\n", static_cast<long long>(s.total - s.done - s.failed));
    }
    if (s.unknown > 0) {
      std::printf("unknown  %lld (rows of runs that the sweep does not have)\n",
                  static_cast<long long>(s.unknown));
    }
    printReplicatesPerPoint(s.donePerPoint);
    std::printf("started  %s\n", s.started.c_str());
    std::printf("sweep file:\n%s", s.sweepFile.c_str());
    if (!s.sweepFile.empty() && s.sweepFile.back() != '\n') std::printf("\n");
    return 0;
  } catch (const StoreError& error) {
    return reportError(error);
  } catch (const SweepFileError& error) {
    return reportError(kExitBadInput, error.what());
  } catch (const std::invalid_argument& error) {
    return reportError(kExitBadInput,
                       path + ": its precision rule is damaged: " + std::string(error.what()));
  }
}

}  // namespace

Subcommand addStatusCommand(CLI::App& app) {
  auto path = std::make_shared<std::string>();
  CLI::App* command =
      app.add_subcommand("status", "runs done, left and failed of a sweep database; reads only");
  command->add_option("db", *path, "the results database")->required();
  return {command, [path] { return status(*path); }};
}

}  // namespace quillmere
