// A report's table: CSV written row by row with every digit and every column, or an aligned
// table to read, written whole at the end since it needs every width, without the columns
// that are empty in every row.
#pragma once

#include <string>
#include <vector>

#include "sweep/report/ReportOutput.h"

namespace quillmere {

class TableOutput {
 public:
  enum class Form { Aligned, Csv };

  TableOutput(ReportOutput& out, Form form, std::vector<std::string> header);

  // A cell per column of the header; "" for an empty one.
  void add(const std::vector<std::string>& row);
  // Writes the aligned table; nothing more to do for CSV.
  void finish();

 private:
  ReportOutput& out_;
  Form form_;
  std::vector<std::string> header_;
  std::vector<std::vector<std::string>> rows_;  // aligned only: as shown
};

}  // namespace quillmere
