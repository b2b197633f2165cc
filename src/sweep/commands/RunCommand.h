// quillmere-sweep run: every run of the sweep not yet in the database.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "sweep/commands/Subcommand.h"

namespace quillmere {

Subcommand addRunCommand(CLI::App& app);

// Runs every run of the sweep file not yet done in the database on `jobs` threads of this
// machine, writing each as it finishes. Once `stop` is set no run starts and the runs under
// way are abandoned, to be run again next time. Gives the number of runs that failed.
// Throws SweepFileError for the file and StoreError for the database.
std::int64_t runSweepFile(const std::string& sweepFile, const std::string& database, int jobs,
                          const std::atomic<bool>& stop);

}  // namespace quillmere
