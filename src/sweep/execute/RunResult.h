// What one run of a sweep gives: its identity, outcome, metrics, series and groups. A
// result travels as bytes between processes, so it encodes to and decodes from a string.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sweep/execute/MetricTable.h"

namespace quillmere {

struct SeriesRow {
  std::int32_t generation;
  double grabber, sharer, punisher, payoff;  // population shares, average payoff per game
  bool operator==(const SeriesRow&) const = default;
};

struct GroupRow {
  std::int32_t generation, group;
  double grabber, sharer, punisher, meanPayoff;
  bool operator==(const GroupRow&) const = default;
};

struct RunResult {
  std::int64_t run = 0;
  std::int32_t point = 0;
  std::int32_t replicate = 0;
  std::int32_t seed = 0;
  bool failed = false;
  std::string message;  // why it failed
  double seconds = 0.0;
  std::string host;
  MetricValues metrics;  // nothing for a failed run
  std::vector<SeriesRow> series;
  std::vector<GroupRow> groups;

  bool operator==(const RunResult&) const = default;
};

std::string encode(const RunResult& result);
// Throws std::runtime_error on bytes that encode() did not make.
RunResult decodeRunResult(std::string_view bytes);

}  // namespace quillmere
