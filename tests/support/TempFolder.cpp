// mkdtemp picks the name, so that tests run side by side (and by other checkouts) never share
// a folder.
#include "support/TempFolder.h"

#include <stdlib.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace quillmere::test {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  std::string name = (fs::temp_directory_path() / "quillmere-test-XXXXXX").string();
  if (mkdtemp(name.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "cannot make a folder " + name);
  }
  path_ = name;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

void TempFolder::clear() const {
  for (const fs::directory_entry& entry : fs::directory_iterator(path_)) {
    fs::remove_all(entry.path());
  }
}

}  // namespace quillmere::test
