// Claiming a run's outputs: same-file detection, locks, then creation in one late step.
#include "outputs/OutputSet.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "outputs/FileIdentity.h"
#include "run/ShownValue.h"

namespace quillmere {

namespace {

namespace fs = std::filesystem;

// Claims a group of output files in two phases that callers run in order. check looks for paths
// that name one file, then opens and locks what exists and records in missing_ what does not;
// create relies on those marks to make the folder and the missing files, and empties files last.
// outputs_, files_ and missing_ share one index throughout. Either phase ends in refuse when a
// file cannot be used, which lets go of every descriptor.
bool isDevice(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
}

std::string cannotCreate(const std::string& path, int error) {
  return "cannot create " + quotedPath(path) + ": " + std::strerror(error);
}

// The folder nearest to `path` that exists: where a missing file or folder would be made.
fs::path nearestExisting(fs::path path) {
  std::error_code ignored;
  // Made absolute first, so that climbing from a relative path such as "out/a" can go on through
  // the working directory up to the root.
  path = fs::absolute(path, ignored).lexically_normal();
  while (!fs::exists(path, ignored) && path.has_relative_path()) path = path.parent_path();
  return path;
}

}  // namespace

OutputSet::OutputSet(std::vector<Output> outputs, std::string folder)
    : outputs_(std::move(outputs)), folder_(std::move(folder)) {
  // The files are only named here; none is opened before check.
  for (const Output& output : outputs_) files_.emplace_back(output.path);
  missing_.assign(outputs_.size(), false);
}

std::optional<OutputSet::Refusal> OutputSet::refuse(int status, std::string message) {
  // Assigning a fresh OutputFile closes the old descriptor, which releases its lock.
  for (std::size_t i = 0; i < files_.size(); ++i) files_[i] = OutputFile(outputs_[i].path);
  return Refusal{status, std::move(message)};
}

// Devices such as /dev/null may take several outputs.
std::optional<OutputSet::Refusal> OutputSet::sameFileTwice() const {
  for (std::size_t i = 0; i < outputs_.size(); ++i) {
    if (isDevice(outputs_[i].path)) continue;
    // Comparing only with earlier outputs meets each pair once and names the options in the order
    // given.
    for (std::size_t j = 0; j < i; ++j) {
      if (sameFile(outputs_[i].path, outputs_[j].path)) {
        return Refusal{2, outputs_[j].option + " and " + outputs_[i].option +
                              " name the same file " + quotedPath(outputs_[i].path)};
      }
    }
  }
  return std::nullopt;
}

// A missing file goes into a folder that exists, or into the folder create will make.
std::optional<OutputSet::Refusal> OutputSet::canBeCreated(std::size_t i) const {
  const std::string& path = outputs_[i].path;
  fs::path parent = fs::path(path).parent_path();
  // A bare name such as "log.csv" has no parent path and goes into the working directory.
  if (parent.empty()) parent = ".";
  std::error_code ignored;
  // The run's folder may not exist yet, so the test falls on the folder in which it would be made.
  const fs::path where = outputs_[i].inFolder ? nearestExisting(parent) : parent;
  if (!fs::is_directory(where, ignored)) {
    return Refusal{1, cannotCreate(path, fs::exists(where, ignored) ? ENOTDIR : ENOENT)};
  }
  // Adding an entry to a folder takes both write and search permission.
  if (::access(where.c_str(), W_OK | X_OK) != 0) return Refusal{1, cannotCreate(path, errno)};
  return std::nullopt;
}

std::optional<OutputSet::Refusal> OutputSet::check() {
  // This has to come before the locks: flock treats two opens of one file as rivals even within a
  // process, so a file named twice would be reported as in use by another run.
  if (auto refusal = sameFileTwice()) return refusal;
  for (std::size_t i = 0; i < files_.size(); ++i) {
    const int error = files_[i].openExisting();
    // Only ENOENT leaves the file for create; any other error, such as EISDIR for a folder,
    // refuses the run.
    missing_[i] = error == ENOENT;
    if (missing_[i]) {
      if (auto refusal = canBeCreated(i)) return refuse(refusal->status, refusal->message);
    } else if (error != 0) {
      return refuse(1, cannotCreate(outputs_[i].path, error));
    } else if (files_[i].lock() != 0) {
      return refuse(1, quotedPath(outputs_[i].path) + " is in use by another run");
    }
  }
  return std::nullopt;
}

std::optional<OutputSet::Refusal> OutputSet::create() {
  std::error_code error;
  if (!folder_.empty() && !fs::exists(folder_, error)) {
    const fs::path outermost = nearestExisting(folder_);
    // Climbs to the topmost folder that is about to be made. With /w existing and the folder
    // /w/out/a/b, made goes from /w/out/a/b through /w/out/a to /w/out, so removing that one takes
    // all the new levels with it. It is worked out before create_directories, after which
    // nearestExisting would give the folder itself.
    fs::path made = fs::absolute(folder_, error).lexically_normal();
    while (made.parent_path() != outermost && made.has_relative_path()) made = made.parent_path();
    fs::create_directories(folder_, error);
    if (error) return refuse(1, cannotCreate(folder_, error.value()));
    createdFolder_ = made.string();
  }
  for (std::size_t i = 0; i < files_.size(); ++i) {
    if (!missing_[i]) continue;
    int failure = files_[i].create();
    // Another run can open and lock the new file between its creation and this call.
    if (failure == 0 && files_[i].lock() != 0) failure = EWOULDBLOCK;
    if (failure != 0) {
      // Files that existed before are only closed here; those made by this run are also unlinked.
      for (OutputFile& file : files_) file.discardCreated();
      if (!createdFolder_.empty()) fs::remove_all(createdFolder_, error);
      return refuse(1, failure == EWOULDBLOCK
                           ? quotedPath(outputs_[i].path) + " is in use by another run"
                           : cannotCreate(outputs_[i].path, failure));
    }
  }
  // Emptying waits until every missing file is made and locked, so a failure above costs no
  // existing file its content.
  for (std::size_t i = 0; i < files_.size(); ++i) {
    if (!outputs_[i].emptyAtStart) continue;
    if (const int failure = files_[i].empty(); failure != 0) {
      return refuse(1, cannotCreate(outputs_[i].path, failure));
    }
  }
  return std::nullopt;
}

}  // namespace quillmere
