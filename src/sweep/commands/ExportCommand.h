// quillmere-sweep export: a table of the database as tidy CSV, or the command line of one run.
#pragma once

#include "sweep/commands/Subcommand.h"

namespace quillmere {

Subcommand addExportCommand(CLI::App& app);

}  // namespace quillmere
