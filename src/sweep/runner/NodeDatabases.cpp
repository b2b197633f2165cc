/*
 * Names, finds, copies and deletes the database files that writers keep on a node. The object
 * holds only two paths and a rank, so the file names carry all the state: what own() builds,
 * present() recognises, and what handIn() names, removeLeftCopies() finds by prefix. A change to
 * either pattern must be made on both sides.
 */
#include "sweep/runner/NodeDatabases.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "run/ShownValue.h"
#include "sweep/store/ResultStore.h"

namespace quillmere {

namespace fs = std::filesystem;

namespace {

// What follows "NAME.node-" in a node database's name: the writer's rank alone, so that
// SQLite's companions ("-wal", "-shm", "-journal") and the copies are not taken for one.
bool isRank(const std::string& text) {
  // all_of is true for an empty range, so a name ending in "node-" needs the first test.
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

NodeDatabases::NodeDatabases(std::string folder, std::string database, int writer)
    : folder_(std::move(folder)), database_(std::move(database)), writer_(writer) {}

std::string NodeDatabases::problemWith(const std::string& option, const std::string& folder) {
  // With an error code a failed lookup does not throw but ends in one of the messages below.
  std::error_code error;
  const fs::file_status status = fs::status(folder, error);
  if (!fs::exists(status)) return option + ": " + quotedPath(folder) + " does not exist";
  if (!fs::is_directory(status)) return option + ": " + quotedPath(folder) + " is not a folder";
  // Creating a file in a folder takes both write and search permission.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    return option + ": " + quotedPath(folder) + " is not writable";
  }
  return "";
}

std::string NodeDatabases::own() const {
  // Only the file name of the job's database is used: /work/r.sqlite with folder /tmp and writer 3
  // gives /tmp/r.sqlite.node-3.
  return (fs::path(folder_) /
          (fs::path(database_).filename().string() + ".node-" + std::to_string(writer_)))
      .string();
}

std::vector<std::string> NodeDatabases::present() const {
  const std::string prefix = fs::path(database_).filename().string() + ".node-";
  std::vector<std::string> found;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder_)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0 && isRank(name.substr(prefix.size())) &&
        entry.is_regular_file()) {
      found.push_back(entry.path().string());
    }
  }
  // Directory order is unspecified; the sort is by text, so node-10 comes before node-2.
  std::sort(found.begin(), found.end());
  return found;
}

std::vector<std::string> NodeDatabases::handIn(const std::vector<std::string>& databases,
                                               const SweepPlan& plan) const {
  std::vector<std::string> copies;
  for (const std::string& database : databases) {
    ResultStore::openForRun(database, plan);  // closed at once, as one file
    // The rank keeps writers apart and the index one writer's copies: rank 3 makes from-node-3-0,
    // then from-node-3-1.
    copies.push_back(database_ + ".from-node-" + std::to_string(writer_) + "-" +
                     std::to_string(copies.size()));
    fs::copy_file(database, copies.back(), fs::copy_options::overwrite_existing);
  }
  return copies;
}

void NodeDatabases::removeLeftCopies(const std::string& database) {
  const fs::path path(database);
  // A bare file name has an empty parent path, which cannot be iterated.
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  const std::string prefix = path.filename().string() + ".from-node-";
  std::vector<std::string> left;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0 && entry.is_regular_file()) left.push_back(entry.path());
  }
  // Removed after the scan, since deleting during it may or may not affect the iterator.
  for (const std::string& copy : left) fs::remove(copy);
}

void NodeDatabases::remove(const std::vector<std::string>& databases) {
  for (const std::string& database : databases) {
    // A companion that does not exist is no error to fs::remove.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(database + suffix);
  }
}

}  // namespace quillmere
