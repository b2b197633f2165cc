// A folder of a test's own, made fresh and removed with everything in it afterwards.
#pragma once

#include <filesystem>

namespace quillmere::test {

class TempFolder {
 public:
  // A new folder of a unique name in the system's temporary folder.
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Removes everything in the folder, leaving it empty.
  void clear() const;

 private:
  std::filesystem::path path_;
};

}  // namespace quillmere::test
