// quillmere-sweep merge: the databases of a sweep's shards into one.
#pragma once

#include "sweep/commands/Subcommand.h"

namespace quillmere {

Subcommand addMergeCommand(CLI::App& app);

}  // namespace quillmere
