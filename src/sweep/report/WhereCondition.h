// `--where KEY=V1[,V2...]`, the one reading of it for every report and plot: a point is kept
// when its value of every KEY given is one of those listed.
#pragma once

#include <string>
#include <vector>

#include "run/ParameterTable.h"
#include "sweep/report/RequestError.h"
#include "sweep/store/Cell.h"

namespace quillmere {

struct WhereCondition {
  const Parameter* parameter;
  std::vector<std::string> texts;      // the values as given
  std::vector<ParameterValue> values;  // a number as a double, a game as its name
};

// KEY is an option name or a column. Throws RequestError for a condition that is not
// KEY=VALUE[,VALUE...], a KEY no parameter has or given twice, and a number that is none.
std::vector<WhereCondition> readWhere(const std::vector<std::string>& conditions);

// Whether a stored value is the one wanted; numbers match by value (0.10 is 0.1, 3 is 3.0).
bool matches(const Cell& stored, const ParameterValue& wanted);

// The refusal of a value that no point of the sweep has; `present` lists those it has.
RequestError absentValue(const Parameter& parameter, const std::string& text,
                         const std::string& present);

}  // namespace quillmere
