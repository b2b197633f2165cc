// Database values as text: numbers in their shortest exact form, CSV fields quoted as needed.
#pragma once

#include <string>
#include <vector>

#include "sweep/store/Cell.h"

namespace quillmere {

std::string cellText(const Cell& cell);
std::string csvField(const std::string& text);
// The fields joined by commas, with a line end.
std::string csvLine(const std::vector<std::string>& fields);

}  // namespace quillmere
