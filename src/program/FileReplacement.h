// A file written anew under a unique temporary name beside it and renamed over it in one
// step, so that the file is always the old one or the whole new one, never half of either.
// A device such as /dev/stdout or /dev/null is written in place.
#pragma once

#include <string>
#include <string_view>

namespace quillmere {

class FileReplacement {
 public:
  // `word` names the work in the temporary file's name: "TARGET.WORD-XXXXXX".
  FileReplacement(std::string target, std::string_view word);
  // Removes the temporary file unless it was committed.
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Makes the temporary file, empty and with the mode of the file it replaces; gives 0 or
  // the errno of the failure.
  int create();
  // Where to write: the temporary file, or the device itself.
  const std::string& path() const { return path_; }
  // Writes `bytes` as the whole content of path(); gives 0 or the errno of the failure.
  int write(std::string_view bytes) const;
  // Renames the temporary file over the target; gives 0 or the errno of the failure.
  int commit();
  // Removes the temporary file now.
  void discard();

 private:
  std::string target_;  // through links, so that a link keeps pointing at the new file
  std::string word_;
  std::string path_;
  bool inPlace_ = false;
  bool pending_ = false;  // a temporary file of ours is there
};

}  // namespace quillmere
