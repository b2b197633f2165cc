// quillmere-sweep sensitivity: Sobol' indices or Morris's elementary effects of a run metric.
#pragma once

#include "sweep/commands/Subcommand.h"

namespace quillmere {

Subcommand addSensitivityCommand(CLI::App& app);

}  // namespace quillmere
