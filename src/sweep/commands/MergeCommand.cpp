// Checks the command line, merges (see ShardMerge) and reports the runs merged and missing.
#include "sweep/commands/MergeCommand.h"

#include <filesystem>
#include <iostream>
#include <memory>

#include "outputs/FileIdentity.h"
#include "run/ShownValue.h"
#include "sweep/plan/SweepFile.h"
#include "sweep/runner/ShardMerge.h"
#include "sweep/store/StoreError.h"

namespace quillmere {

namespace {

// Registers the merge subcommand and runs it once the command line is parsed. The parser fills one
// shared options object, which the returned callback later hands to the merge step. That step
// refuses a shard that is also the output, merges, prints a count, and turns missing runs or the
// exceptions it catches into one error line and a nonzero status.
struct MergeOptions {
  std::string output;
  std::vector<std::string> shards;
};

// "3, 6, 9, ..." with at most `most` numbers.
std::string listed(const std::vector<std::int64_t>& runs, std::size_t most) {
  // With most = 10, twelve runs give ten numbers and ", ...", while exactly ten give no ellipsis.
  std::string text;
  for (std::size_t i = 0; i < runs.size() && i < most; ++i) {
    text += (i == 0 ? "" : ", ") + std::to_string(runs[i]);
  }
  return runs.size() > most ? text + ", ..." : text;
}

int merge(const MergeOptions& options) {
  // Runs before mergeShards, so a refusal here leaves the output untouched.
  for (const std::string& shard : options.shards) {
    if (sameFile(shard, options.output)) {
      return reportError(kExitBadInput, "the output and a shard name the same file " +
                                            quotedPath(shard) +
                                            "; an existing output is merged anyway");
    }
  }
  try {
    const MergedRuns merged = mergeShards(options.output, options.shards);
    const auto& missing = merged.missing;
    // Printed even when runs are missing: 12 runs with 3 missing show "9 of 12", then the error
    // follows on standard error.
    std::cout << options.output << ": " << merged.total - std::ssize(missing) << " of "
              << merged.total << " runs from " << options.shards.size() << " shards\n";
    if (!missing.empty()) {
      return reportError(kExitFailed, options.output + " lacks " + std::to_string(missing.size()) +
                                          " runs (" + listed(missing, 10) +
                                          "); run their shards again and merge again");
    }
    return 0;
  } catch (const SweepFileError& error) {
    return reportError(kExitBadInput, error.what());
  } catch (const StoreError& error) {
    return reportError(error);
  } catch (const std::filesystem::filesystem_error& error) {
    return reportError(kExitFailed, "cannot write " + options.output + ": " + error.what());
  }
}

}  // namespace

Subcommand addMergeCommand(CLI::App& app) {
  // CLI11 keeps references to these fields and writes them during parsing, after this function has
  // returned; the callback's copy of the pointer keeps them alive until it runs.
  auto options = std::make_shared<MergeOptions>();
  CLI::App* command = app.add_subcommand(
      "merge",
      "merge the databases of a sweep's shards into one, checking they agree; an existing "
      "output is merged too and then replaced");
  command->add_option("output", options->output, "the merged database (SQLite)")->required();
  command->add_option("shards", options->shards, "the shards' databases")->required();
  return {command, [options] { return merge(*options); }};
}

}  // namespace quillmere
