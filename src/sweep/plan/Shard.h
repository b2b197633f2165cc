// The I-th of N fixed parts of a sweep's runs, for job arrays: run r belongs to shard r mod N,
// so every shard holds runs of every part of the grid and the shards take about equally long.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quillmere {

struct Shard {
  std::int64_t index = 0;
  std::int64_t count = 1;

  // "I/N" with 0 <= I < N; throws std::invalid_argument with the problem otherwise.
  static Shard parse(const std::string& text);

  bool holds(std::int64_t run) const { return run % count == index; }
  // How many of the runs 0 .. total-1 it holds.
  std::int64_t runsOf(std::int64_t total) const {
    return total > index ? (total - index + count - 1) / count : 0;
  }
  // The given runs that it holds, in their order.
  std::vector<std::int64_t> select(const std::vector<std::int64_t>& runs) const;
};

}  // namespace quillmere
