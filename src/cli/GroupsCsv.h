// Per-group shares and mean payoffs of every generation, for analyses in R or pandas.
#pragma once

#include <cstdint>
#include <string>

#include "model/CGroup.h"
#include "outputs/OutputFile.h"

namespace quillmere {

class GroupsCsv {
 public:
  // Takes a file opened, locked and emptied, and writes the column line.
  explicit GroupsCsv(OutputFile file);

  // One row per group: run, generation, group, then numbers that read back to the same
  // double. A generation's rows go to the file in one write, so the file holds whole
  // generations only.
  void writeGeneration(int run, std::int32_t generation, const GroupArray& groups,
                       std::int32_t nGroups);
  bool close() { return file_.close(); }

  bool failed() const { return file_.failed(); }
  const std::string& error() const { return file_.error(); }

 private:
  OutputFile file_;
  std::string rows_;
};

}  // namespace quillmere
