// What may name a sweep database: a plain path of a regular file, or of a new one.
#pragma once

#include <string>

namespace quillmere {

// Throws StoreError (refused) for an empty name, SQLite's ":memory:" and "file:" URIs, which
// SQLite would not take for the file of that name, and for anything that exists but is not
// a regular file (a folder, /dev/null), before SQLite could open it or write beside it.
void checkDatabasePath(const std::string& path);

}  // namespace quillmere
