// Status of a sweep database: its runs done, failed and left, and rows of runs the sweep
// does not have, which run and merge refuse.
#include "sweep/commands/StatusCommand.h"

#include <cstdio>
#include <memory>

#include "sweep/store/ResultStore.h"

namespace quillmere {

namespace {

int status(const std::string& path) {
  try {
    ResultStore store = ResultStore::openForReading(path);
    const ResultStore::Status s = store.status();
    std::printf("runs     %lld\n", static_cast<long long>(s.total));
    std::printf("done     %lld\n", static_cast<long long>(s.done));
    std::printf("failed   %lld\n", static_cast<long long>(s.failed));
    std::printf("left     %lld\n", static_cast<long long>(s.total - s.done - s.failed));
    if (s.unknown > 0) {
      std::printf("unknown  %lld (rows of runs that the sweep does not have)\n",
                  static_cast<long long>(s.unknown));
    }
    std::printf("started  %s\n", s.started.c_str());
    std::printf("sweep file:\n%s", s.sweepFile.c_str());
    if (!s.sweepFile.empty() && s.sweepFile.back() != '\n') std::printf("\n");
    return 0;
  } catch (const StoreError& error) {
    return reportError(error);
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
