// The pragmas decide what a file is; the sweep table's format text is only read to tell a
// database of the first format from a file of another program.
#include "sweep/store/SweepFormat.h"

#include <filesystem>

#include "sweep/store/DatabasePath.h"
#include "sweep/store/NewerColumns.h"
#include "sweep/store/Statement.h"
#include "sweep/store/StoreError.h"

namespace quillmere {

namespace {

constexpr const char* kFirstFormatText = "quillmere-sweep 1";

std::int64_t pragma(const Connection& db, const std::string& name) {
  Statement query(db, "PRAGMA " + name);
  query.step();
  return query.integer(0);
}

[[noreturn]] void refuseForeign(const std::string& path) {
  throw StoreError(StoreError::Kind::Refused, path + " is not a Quillmere sweep database");
}

[[noreturn]] void refuseFormat(const std::string& path, std::int64_t format) {
  throw StoreError(StoreError::Kind::Refused,
                   path + " is a Quillmere sweep database of format " + std::to_string(format) +
                       "; this program reads format " + std::to_string(kSweepFormatVersion));
}

// Every reader and writer relies on the sweep table's one row: without it a sweep would read
// as empty, or as the defaults of a sweep file.
void requireSweepRow(const Connection& db) {
  bool present = false;
  try {
    Statement sweep(db, "SELECT count(*) FROM sweep WHERE id = 1");
    present = sweep.step() && sweep.integer(0) == 1;
  } catch (const StoreError&) {
  }
  if (!present) {
    throw StoreError(StoreError::Kind::Refused,
                     db.path() + " is damaged: its sweep table has no row describing the sweep");
  }
}

bool isFirstFormat(const Connection& db) {
  try {
    Statement sweep(db, "SELECT format FROM sweep WHERE id = 1");
    return sweep.step() && sweep.text(0) == kFirstFormatText;
  } catch (const StoreError&) {
    return false;
  }
}

}  // namespace

std::string sweepFormatText() { return "quillmere-sweep " + std::to_string(kSweepFormatVersion); }

void markSweepFormat(const Connection& db) {
  Statement(db, "PRAGMA application_id = " + std::to_string(kSweepApplicationId)).run();
  Statement(db, "PRAGMA user_version = " + std::to_string(kSweepFormatVersion)).run();
}

bool holdsSweep(const Connection& db) {
  std::int64_t application = 0;
  std::int64_t format = 0;
  std::int64_t tables = 0;
  try {
    application = pragma(db, "application_id");
    format = pragma(db, "user_version");
    Statement count(db, "SELECT count(*) FROM sqlite_schema");
    count.step();
    tables = count.integer(0);
  } catch (const StoreError&) {
    if (db.foundNoDatabase()) refuseForeign(db.path());  // not SQLite, or its header is damaged
    throw;                                               // a file that could not be read says why
  }
  if (application == kSweepApplicationId) {
    if (format != kSweepFormatVersion) refuseFormat(db.path(), format);
    requireSweepRow(db);
    return true;
  }
  if (application == 0 && tables == 0) return false;
  if (application == 0 && isFirstFormat(db)) refuseFormat(db.path(), 1);
  refuseForeign(db.path());
}

std::unique_ptr<Connection> openSweepForReading(const std::string& path) {
  checkDatabasePath(path);
  if (!std::filesystem::exists(path)) {
    throw StoreError(StoreError::Kind::Refused, path + " does not exist");
  }
  auto db = std::make_unique<Connection>(path, Connection::Access::Read);
  if (!holdsSweep(*db)) refuseForeign(path);
  showMissingColumns(*db);
  return db;
}

}  // namespace quillmere
