// CSV of the groups: shortest round-trip number forms, one buffered write per row.
#include "cli/GroupsCsv.h"

#include <charconv>

namespace quillmere {

GroupsCsv::GroupsCsv(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) {
  if (file_)
    std::fputs("run,generation,group,freqGrabber,freqSharer,freqPunisher,meanPayoff\n", file_);
}

GroupsCsv::~GroupsCsv() {
  if (file_) std::fclose(file_);
}

void GroupsCsv::writeGeneration(int run, std::int32_t generation, const GroupArray& groups,
                                std::int32_t nGroups) {
  if (!file_) return;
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
    std::fwrite(row, 1, static_cast<std::size_t>(out - row), file_);
  }
}

}  // namespace quillmere
