// What a report is asked for: the run metrics it shows, by name, and the parameters it names
// its points by.
#pragma once

#include <string>
#include <vector>

#include "run/ParameterTable.h"
#include "sweep/execute/MetricTable.h"
#include "sweep/store/ResultStore.h"

namespace quillmere {

// The metrics named in the comma-separated lists, in the order given, each with '_' or '-';
// every metric in the table's order when none is named. Throws RequestError for a name no
// metric has and for an empty one.
std::vector<const RunMetric*> chosenMetrics(const std::vector<std::string>& names);

// The swept parameters, in the sweep file's order. Throws RequestError for a name that no
// parameter has.
std::vector<const Parameter*> sweptParameters(ResultStore& store, const std::string& database);

// The parameter's place in kParameters and in a point's values.
std::size_t parameterIndex(const Parameter& parameter);

}  // namespace quillmere
