// Refusing a database whose rows its own program did not write.
#pragma once

#include <string>

#include "sweep/plan/SweepPlan.h"
#include "sweep/store/Connection.h"

namespace quillmere {

// Throws the refusal of a database changed outside quillmere-sweep, naming the problem.
[[noreturn]] void refuse(const Connection& db, const std::string& problem);

// Refuses a database whose rows are not the plan's, naming the first such row: a point whose
// values the plan does not give it, a run the plan does not have, a run whose point,
// replicate or seed are not those its number gives, and a done run without all its rows.
void checkStoredRows(const Connection& db, const SweepPlan& plan);

}  // namespace quillmere
