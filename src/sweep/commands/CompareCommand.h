// quillmere-sweep compare: a run metric at each value of one swept parameter against its
// first value, among points that differ in that parameter alone.
#pragma once

#include "sweep/commands/Subcommand.h"

namespace quillmere {

Subcommand addCompareCommand(CLI::App& app);

}  // namespace quillmere
