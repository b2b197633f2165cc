// quillmere-sweep run: every run of the sweep not yet in the database.
#pragma once

#include "sweep/commands/Subcommand.h"

namespace quillmere {

Subcommand addRunCommand(CLI::App& app);

}  // namespace quillmere
