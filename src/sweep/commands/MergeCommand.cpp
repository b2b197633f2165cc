// The merged database is built beside the output and renamed over it only when every input
// was accepted, so a refused merge writes nothing. An existing output of the same sweep is
// one more input: merging again after the missing shards ran completes it.
#include "sweep/commands/MergeCommand.h"

#include <filesystem>
#include <iostream>
#include <memory>

#include "sweep/plan/SweepFile.h"
#include "sweep/store/ResultStore.h"

namespace quillmere {

namespace {

struct MergeOptions {
  std::string output;
  std::vector<std::string> shards;
};

// The same run from two schedules: all but its timing and host agree.
bool sameContent(const RunResult& a, const RunResult& b) {
  return a.run == b.run && a.point == b.point && a.replicate == b.replicate && a.seed == b.seed &&
         a.failed == b.failed && a.message == b.message && a.metrics == b.metrics &&
         a.series == b.series && a.groups == b.groups;
}

// "3, 6, 9, ..." with at most `most` numbers.
std::string listed(const std::vector<std::int64_t>& runs, std::size_t most) {
  std::string text;
  for (std::size_t i = 0; i < runs.size() && i < most; ++i) {
    text += (i == 0 ? "" : ", ") + std::to_string(runs[i]);
  }
  return runs.size() > most ? text + ", ..." : text;
}

// The file's companions only: a stale log must not be read against the renamed database.
void removeCompanions(const std::string& path) {
  for (const char* suffix : {"-wal", "-shm", "-journal"}) std::filesystem::remove(path + suffix);
}

void removeDatabase(const std::string& path) {
  std::filesystem::remove(path);
  removeCompanions(path);
}

// The inputs, each checked to hold the first one's sweep.
std::vector<std::pair<std::string, ResultStore>> openInputs(const MergeOptions& options) {
  std::vector<std::string> paths;
  if (std::filesystem::exists(options.output)) paths.push_back(options.output);
  paths.insert(paths.end(), options.shards.begin(), options.shards.end());
  std::vector<std::pair<std::string, ResultStore>> inputs;
  for (const std::string& path : paths) {
    ResultStore store = ResultStore::openForReading(path);
    if (!inputs.empty() && store.planHash() != inputs.front().second.planHash()) {
      throw StoreError(StoreError::Kind::Refused,
                       path + " holds another sweep than " + inputs.front().first + " (plan " +
                           store.planHash() + ", not " + inputs.front().second.planHash() + ")");
    }
    inputs.emplace_back(path, std::move(store));
  }
  return inputs;
}

// The plan again from the sweep file stored in the first input.
SweepPlan planOf(const std::string& path, ResultStore& store) {
  SweepPlan plan = parseSweepFile(store.status().sweepFile, path);
  if (plan.hash() != store.planHash()) {
    throw StoreError(StoreError::Kind::Refused,
                     path + " was made by another version of quillmere-sweep (plan " +
                         store.planHash() + ", now " + plan.hash() + ")");
  }
  return plan;
}

// Copies every run of the inputs once; gives the runs that none of them holds.
std::vector<std::int64_t> mergeInto(const std::string& path, const SweepPlan& plan,
                                    std::vector<std::pair<std::string, ResultStore>>& inputs) {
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

int merge(const MergeOptions& options) {
  const std::string building = options.output + ".merging";
  try {
    auto inputs = openInputs(options);
    const SweepPlan plan = planOf(inputs.front().first, inputs.front().second);
    removeDatabase(building);
    const std::vector<std::int64_t> missing = mergeInto(building, plan, inputs);
    inputs.clear();
    removeCompanions(options.output);
    std::filesystem::rename(building, options.output);
    std::cout << options.output << ": " << plan.runCount() - std::ssize(missing) << " of "
              << plan.runCount() << " runs from " << options.shards.size() << " shards\n";
    if (!missing.empty()) {
      return reportError(kExitFailed, options.output + " lacks " + std::to_string(missing.size()) +
                                          " runs (" + listed(missing, 10) +
                                          "); run their shards again and merge again");
    }
    return 0;
  } catch (const SweepFileError& error) {
    removeDatabase(building);
    return reportError(kExitBadInput, error.what());
  } catch (const StoreError& error) {
    removeDatabase(building);
    return reportError(error);
  } catch (const std::filesystem::filesystem_error& error) {
    removeDatabase(building);
    return reportError(kExitFailed, "cannot write " + options.output + ": " + error.what());
  }
}

}  // namespace

Subcommand addMergeCommand(CLI::App& app) {
  auto options = std::make_shared<MergeOptions>();
  CLI::App* command = app.add_subcommand(
      "merge", "merge the databases of a sweep's shards into one, checking they agree");
  command->add_option("output", options->output, "the merged database (SQLite)")->required();
  command->add_option("shards", options->shards, "the shards' databases")->required();
  return {command, [options] { return merge(*options); }};
}

}  // namespace quillmere
