// to_chars gives the shortest round-trip form, independent of the locale.
#include "sweep/plan/NumberText.h"

#include <charconv>

namespace quillmere {

std::string numberText(double value) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

std::string numberText(std::int64_t value) {
  char text[24];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

}  // namespace quillmere
