// Numbers read best with six significant digits and on the right; a column holding words
// (a metric's name, a game) reads best on the left.
#include "sweep/report/TableOutput.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "sweep/report/CellText.h"

namespace quillmere {

namespace {

bool isNumber(const std::string& text) {
  if (text.empty()) return false;
  char* end = nullptr;
  std::strtod(text.c_str(), &end);
  return *end == '\0';
}

std::string readable(const std::string& cell) {
  if (!isNumber(cell)) return cell;
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", std::strtod(cell.c_str(), nullptr));
  return text;
}

}  // namespace

TableOutput::TableOutput(ReportOutput& out, Form form, std::vector<std::string> header)
    : out_(out), form_(form), header_(std::move(header)) {
  if (form_ == Form::Csv) out_.write(csvLine(header_));
}

void TableOutput::add(const std::vector<std::string>& row) {
  if (form_ == Form::Csv) {
    out_.write(csvLine(row));
    return;
  }
  std::vector<std::string>& shown = rows_.emplace_back();
  for (const std::string& cell : row) shown.push_back(readable(cell));
}

void TableOutput::finish() {
  if (form_ == Form::Csv) return;
  std::vector<std::size_t> widths;
  std::vector<bool> words(header_.size(), false);
  std::vector<bool> filled(header_.size(), rows_.empty());
  for (const std::string& name : header_) widths.push_back(name.size());
  for (const std::vector<std::string>& row : rows_) {
    for (std::size_t c = 0; c < row.size(); ++c) {
      widths[c] = std::max(widths[c], row[c].size());
      if (!row[c].empty() && !isNumber(row[c])) words[c] = true;
      if (!row[c].empty()) filled[c] = true;
    }
  }
  // A column empty in every row says nothing to a reader; the CSV keeps it.
  const auto line = [&](const std::vector<std::string>& cells) {
    std::string text;
    for (std::size_t c = 0; c < cells.size(); ++c) {
      if (!filled[c]) continue;
      if (!text.empty()) text += "  ";
      const std::string pad(widths[c] - cells[c].size(), ' ');
      text += words[c] ? cells[c] + pad : pad + cells[c];
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    out_.write(text + "\n");
  };
  line(header_);
  for (const std::vector<std::string>& row : rows_) line(row);
  rows_.clear();
}

}  // namespace quillmere
