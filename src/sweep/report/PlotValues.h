// A swept parameter's values as the plots show and order them.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "run/ParameterTable.h"
#include "sweep/store/Cell.h"

namespace quillmere {

// A parameter's value as written on the command line: reals without trailing zeros.
std::string valueText(const Cell& cell);
double valueNumber(const Cell& cell);
// A panel's title names its value by the database's column: "group_size=20".
std::string panelTitle(const Parameter& parameter, const Cell& value);
std::vector<std::string> textsOf(const std::vector<Cell>& values);
// Index of each value's text among the values.
std::map<std::string, std::size_t> indexOf(const std::vector<Cell>& values);
// Equal steps between the values: equal cells then stand for equal distances.
bool evenlySpaced(const std::vector<Cell>& values);

}  // namespace quillmere
