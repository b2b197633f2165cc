// Standard output or a file named on the command line; a failed write is reported, never lost.
#pragma once

#include <cstdio>
#include <string>

namespace quillmere {

class ReportOutput {
 public:
  // An empty path is standard output. Check isOpen().
  explicit ReportOutput(const std::string& path);
  ~ReportOutput();
  ReportOutput(const ReportOutput&) = delete;
  ReportOutput& operator=(const ReportOutput&) = delete;

  bool isOpen() const { return file_ != nullptr; }
  void write(const std::string& text) { std::fwrite(text.data(), 1, text.size(), file_); }
  // Flushes and closes; false when any write failed.
  bool close();
  const std::string& name() const { return name_; }

 private:
  std::FILE* file_;
  std::string name_;
  bool owned_;
};

}  // namespace quillmere
