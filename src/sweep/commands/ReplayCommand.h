// quillmere-sweep replay: a run of a sweep in the desktop program, or its command line when
// there is no display to open it on.
#pragma once

#include "sweep/commands/Subcommand.h"

namespace quillmere {

Subcommand addReplayCommand(CLI::App& app);

}  // namespace quillmere
