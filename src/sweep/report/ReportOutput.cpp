// Output of export and summary.
#include "sweep/report/ReportOutput.h"

namespace quillmere {

ReportOutput::ReportOutput(const std::string& path)
    : file_(path.empty() ? stdout : std::fopen(path.c_str(), "wb")),
      name_(path.empty() ? "standard output" : path),
      owned_(!path.empty()) {}

ReportOutput::~ReportOutput() { close(); }

bool ReportOutput::close() {
  if (!file_) return true;
  bool written = std::fflush(file_) == 0 && !std::ferror(file_);
  if (owned_) written = std::fclose(file_) == 0 && written;
  file_ = nullptr;
  return written;
}

}  // namespace quillmere
