// Per-group shares and mean payoffs of every generation, for analyses in R or pandas.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "model/CGroup.h"

namespace quillmere {

class GroupsCsv {
 public:
  // Creates or empties the file and writes the column line; check isOpen().
  explicit GroupsCsv(const std::string& path);
  ~GroupsCsv();
  GroupsCsv(const GroupsCsv&) = delete;
  GroupsCsv& operator=(const GroupsCsv&) = delete;

  bool isOpen() const { return file_ != nullptr; }
  // One row per group: run, generation, group, then numbers that read back to the same double.
  void writeGeneration(int run, std::int32_t generation, const GroupArray& groups,
                       std::int32_t nGroups);

 private:
  std::FILE* file_;
};

}  // namespace quillmere
