// Widths are known only when every row is in, so the table keeps its rows until written.
#include "sweep/report/AlignedTable.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace quillmere {

namespace {

// Six significant digits are enough to read; the CSV keeps every digit.
std::string readable(const std::string& cell) {
  // A cell is treated as a number only if strtod consumes it whole, so a name or a text such as
  // "12 runs" comes back unchanged. "1234.5678" becomes "1234.57". An empty cell returns first and
  // so never turns into a 0.
  if (cell.empty()) return cell;
  char* end = nullptr;
  const double value = std::strtod(cell.c_str(), &end);
  if (end == cell.c_str() || *end != '\0') return cell;
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

}  // namespace

AlignedTable::AlignedTable(std::vector<std::string> header, std::vector<std::string> textColumns)
    : header_(std::move(header)) {
  for (const std::string& name : header_) {
    leftAligned_.push_back(std::find(textColumns.begin(), textColumns.end(), name) !=
                           textColumns.end());
  }
}

void AlignedTable::add(std::vector<std::string> row) {
  for (std::string& cell : row) cell = readable(cell);
  rows_.push_back(std::move(row));
}

void AlignedTable::write(ReportOutput& out) const {
  std::vector<std::size_t> widths;
  for (const std::string& name : header_) widths.push_back(name.size());
  for (const auto& row : rows_) {
    // A row may be shorter or longer than the header: missing cells are skipped and cells beyond
    // the last header column are ignored, here and when the line is built.
    for (std::size_t c = 0; c < row.size() && c < widths.size(); ++c) {
      widths[c] = std::max(widths[c], row[c].size());
    }
  }
  const auto line = [&](const std::vector<std::string>& cells) {
    std::string text;
    for (std::size_t c = 0; c < cells.size() && c < widths.size(); ++c) {
      if (c > 0) text += "  ";
      // The subtraction cannot wrap below zero, because the widths were taken over the header and
      // the same rows that are printed here.
      const std::string pad(widths[c] - cells[c].size(), ' ');
      text += leftAligned_[c] ? cells[c] + pad : pad + cells[c];
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    out.write(text + "\n");
  };
  line(header_);
  for (const auto& row : rows_) line(row);
}

}  // namespace quillmere
