// Opening a database for a run of a plan: made for it, the plan's own, or a sweep the plan
// only extends, which is grown; anything else is refused, leaving the file as it was.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "sweep/plan/SweepPlan.h"
#include "sweep/store/Connection.h"

namespace quillmere {

// The hash of the plan the database holds.
std::string planHashOf(const Connection& db);

// Makes the sweep's tables and rows in a new database, or checks the one there (see
// ResultStore::openForRun) and grows it; gives the done runs a growth kept. Leaves the
// database in WAL mode.
std::optional<std::int64_t> prepareForRun(const Connection& db, const SweepPlan& plan);

}  // namespace quillmere
