// quillmere-sweep plot: a heatmap, line, series or simplex picture of a sweep database,
// written as SVG or PNG by the output file's ending.
#pragma once

#include "sweep/commands/Subcommand.h"

namespace quillmere {

// A bad request, or a size too small for the picture's layout, prints one "error: ..."
// line and gives 2, a failed write gives 1; nothing is written then.
Subcommand addPlotCommand(CLI::App& app);

}  // namespace quillmere
