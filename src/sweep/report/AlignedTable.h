// A table for the terminal: columns as wide as their widest cell, names on the left and
// numbers on the right, numbers shown to six significant digits.
#pragma once

#include <string>
#include <vector>

#include "sweep/report/ReportOutput.h"

namespace quillmere {

class AlignedTable {
 public:
  // `textColumns`: the columns whose cells are names, aligned left.
  AlignedTable(std::vector<std::string> header, std::vector<std::string> textColumns);

  // Cells as the CSV would hold them; an empty cell stays empty.
  void add(std::vector<std::string> row);
  void write(ReportOutput& out) const;

 private:
  std::vector<std::string> header_;
  std::vector<bool> leftAligned_;
  std::vector<std::vector<std::string>> rows_;
};

}  // namespace quillmere
