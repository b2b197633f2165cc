// One value of a database row as it is stored: NULL, an integer, a real or a text.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace quillmere {

using Cell = std::variant<std::monostate, std::int64_t, double, std::string>;

}  // namespace quillmere
