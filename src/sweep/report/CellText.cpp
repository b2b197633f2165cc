// CSV as RFC 4180 reads it: a field with a comma, quote or line end is quoted.
#include "sweep/report/CellText.h"

#include "sweep/plan/NumberText.h"

namespace quillmere {

std::string cellText(const Cell& cell) {
  if (const auto* integer = std::get_if<std::int64_t>(&cell)) return numberText(*integer);
  if (const auto* real = std::get_if<double>(&cell)) return numberText(*real);
  if (const auto* text = std::get_if<std::string>(&cell)) return *text;
  return "";
}

std::string csvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) {
    quoted += c;
    if (c == '"') quoted += '"';
  }
  return quoted + "\"";
}

std::string csvLine(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ',';
    line += csvField(fields[i]);
  }
  return line + '\n';
}

}  // namespace quillmere
