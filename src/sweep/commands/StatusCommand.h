// quillmere-sweep status: runs done, left and failed, and the sweep file they come from.
#pragma once

#include "sweep/commands/Subcommand.h"

namespace quillmere {

Subcommand addStatusCommand(CLI::App& app);

}  // namespace quillmere
