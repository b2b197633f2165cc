// CSV of the groups: shortest round-trip number forms, one write per generation.
#include "cli/GroupsCsv.h"

#include <charconv>

namespace quillmere {

// Writes the column line once, then gathers each generation's rows in a reused string and passes
// them to the file together.
GroupsCsv::GroupsCsv(OutputFile file) : file_(std::move(file)) {
  file_.write("run,generation,group,freqGrabber,freqSharer,freqPunisher,meanPayoff\n");
}

void GroupsCsv::writeGeneration(int run, std::int32_t generation, const GroupArray& groups,
                                std::int32_t nGroups) {
  // After a failed write, later generations are dropped; the caller learns of it through failed().
  if (file_.failed()) return;
  rows_.clear();
  // Large enough that the to_chars results need no check: three integers of up to 11 characters,
  // four doubles of up to 24, six commas and a newline make 136.
  char row[256];
  for (std::int32_t g = 0; g < nGroups; ++g) {
    char* end = row + sizeof row;
    char* out = std::to_chars(row, end, run).ptr;
    *out++ = ',';
    out = std::to_chars(out, end, generation).ptr;
    *out++ = ',';
    out = std::to_chars(out, end, g).ptr;
    for (const double value : {groups[g].freqGrabber, groups[g].freqSharer, groups[g].freqPunisher,
                               groups[g].meanPayoff}) {
      *out++ = ',';
      out = std::to_chars(out, end, value).ptr;
    }
    *out++ = '\n';
    rows_.append(row, out);
  }
  file_.write(rows_);
}

}  // namespace quillmere
