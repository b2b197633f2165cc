// Standard output or a file named on the command line; a failed write is reported, never lost.
// A file is written under a temporary name beside it and replaces any file of that name only
// when written whole, so that a failure leaves the old file, never half a new one.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "program/FileReplacement.h"

namespace quillmere {

class ReportOutput {
 public:
  // An empty path is standard output. Check isOpen().
  explicit ReportOutput(const std::string& path);
  // Without close, a file is left as it was.
  ~ReportOutput();
  ReportOutput(const ReportOutput&) = delete;
  ReportOutput& operator=(const ReportOutput&) = delete;

  bool isOpen() const { return file_ != nullptr; }
  void write(const std::string& text);
  // Flushes and closes, and puts a file in place; false when any of it failed.
  bool close();
  // "cannot write 'PATH': <reason>" after a failed open or close.
  std::string error() const;

 private:
  std::FILE* file_ = nullptr;
  std::string name_;
  std::unique_ptr<FileReplacement> replacement_;
  int errno_ = 0;
};

}  // namespace quillmere
