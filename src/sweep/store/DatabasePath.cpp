// SQLite reads ":memory:" and names that begin with "file:" as its own; "./" before such a
// name makes it a plain path again.
#include "sweep/store/DatabasePath.h"

#include <sys/stat.h>

#include "run/ShownValue.h"
#include "sweep/store/StoreError.h"

namespace quillmere {

namespace {

[[noreturn]] void refuse(const std::string& message) {
  throw StoreError(StoreError::Kind::Refused, message);
}

}  // namespace

void checkDatabasePath(const std::string& path) {
  if (path.empty()) refuse("the database's path is empty");
  const std::string plainInstead =
      "; a sweep database is a plain file path (./" + path + " for a file of that name)";
  if (path == ":memory:") refuse("':memory:' is SQLite's database in memory" + plainInstead);
  if (path.rfind("file:", 0) == 0) refuse(quotedPath(path) + " is a URI to SQLite" + plainInstead);
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
    refuse(quotedPath(path) + " is not a regular file");
  }
}

}  // namespace quillmere
