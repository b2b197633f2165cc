// What a sweep's database holds, whichever schedule, stop or growth made it: every table but
// when the sweep began and how long each run took on which host.
#pragma once

#include <filesystem>
#include <set>
#include <string>

#include "support/SqliteFile.h"

namespace quillmere::testing {

// `leftOut` names more tables or columns ("table.column") to leave out.
inline std::string sweepContent(const std::filesystem::path& database,
                                std::set<std::string> leftOut = {}) {
  leftOut.insert({"sweep.started", "runs.seconds", "runs.host"});
  return test::tablesText(database, leftOut);
}

}  // namespace quillmere::testing
