// Numbers as the shortest text that reads back to the same value.
#pragma once

#include <cstdint>
#include <string>

namespace quillmere {

std::string numberText(double value);
std::string numberText(std::int64_t value);

}  // namespace quillmere
