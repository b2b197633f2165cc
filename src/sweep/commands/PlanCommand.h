// quillmere-sweep plan: checks a sweep file and tells its size and a time estimate.
#pragma once

#include "sweep/commands/Subcommand.h"

namespace quillmere {

Subcommand addPlanCommand(CLI::App& app);

}  // namespace quillmere
