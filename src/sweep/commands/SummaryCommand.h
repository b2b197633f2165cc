// quillmere-sweep summary: per point, each run metric over the replicates.
#pragma once

#include "sweep/commands/Subcommand.h"

namespace quillmere {

Subcommand addSummaryCommand(CLI::App& app);

}  // namespace quillmere
