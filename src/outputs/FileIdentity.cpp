// File identity through stat(2), which follows links as every open does.
#include "outputs/FileIdentity.h"

#include <sys/stat.h>

#include <filesystem>

namespace quillmere {

std::string fileIdentity(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0) {
    return std::to_string(status.st_dev) + ':' + std::to_string(status.st_ino);
  }
  namespace fs = std::filesystem;
  std::error_code ignored;
  return fs::weakly_canonical(fs::absolute(path, ignored), ignored).string();
}

bool sameFile(const std::string& a, const std::string& b) {
  return fileIdentity(a) == fileIdentity(b);
}

}  // namespace quillmere
