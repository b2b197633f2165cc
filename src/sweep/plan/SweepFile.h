// Reads a sweep file (TOML) into a plan, checking every point as a front end checks its
// boxes before anything runs.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "sweep/plan/SweepPlan.h"

namespace quillmere {

// "FILE:LINE: key: problem", the line of the key at fault.
class SweepFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// `name` is the file's name as the messages show it.
SweepPlan parseSweepFile(std::string_view text, const std::string& name);
// Also a file that cannot be read is a SweepFileError.
SweepPlan readSweepFile(const std::string& path);
// The plan of the same file with `replicates` replicates: its text says so, on the line of
// its replicates key (or a first line), with a comment that `why` ends, so that the database
// that holds it reads back the same plan. Throws SweepFileError when the sweep would then
// have too many runs.
SweepPlan withReplicates(const SweepPlan& plan, std::int32_t replicates, std::string_view why);

}  // namespace quillmere
