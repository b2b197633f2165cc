// Reading a sweep file's TOML: its limits, and one error line that names the file, the line
// and the key at fault.
#pragma once

#include <toml++/toml.h>

#include <cstdint>
#include <string>

#include "run/ShownValue.h"
#include "sweep/plan/SweepFile.h"

namespace quillmere {

// Every point is held in memory, and every run in the list of runs to do.
inline constexpr std::int64_t kMostPoints = 100000;
inline constexpr std::int64_t kMostReplicates = 1000000;
inline constexpr std::int64_t kMostRuns = 10000000;
inline constexpr std::int32_t kMostDecimals = 12;
inline constexpr std::size_t kMostFileBytes = 4 << 20;

class SweepFileReader {
 public:
  explicit SweepFileReader(std::string name) : name_(std::move(name)) {}

  [[noreturn]] void fail(std::int64_t line, const std::string& key,
                         const std::string& problem) const {
    throw SweepFileError(name_ + ":" + std::to_string(line) + ": " + shownValue(key) + ": " +
                         problem);
  }
  [[noreturn]] void fail(const toml::node& node, const std::string& key,
                         const std::string& problem) const {
    fail(lineOf(node), key, problem);
  }
  static std::int64_t lineOf(const toml::node& node) { return node.source().begin.line; }

  std::int64_t integer(const toml::node& node, const std::string& key, std::int64_t least,
                       std::int64_t most) const {
    const auto value = node.value_exact<std::int64_t>();
    if (!value) fail(node, key, "expected an integer");
    if (*value < least || *value > most) {
      fail(node, key,
           std::to_string(*value) + " is not in " + std::to_string(least) + " to " +
               std::to_string(most));
    }
    return *value;
  }

 private:
  std::string name_;
};

}  // namespace quillmere
