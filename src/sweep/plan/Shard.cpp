/*
 * Reads a shard from its text and picks that shard's runs out of a list. parse lets through only a
 * count of at least 1 and an index below it, which holds() needs for its remainder.
 */
#include "sweep/plan/Shard.h"

#include <charconv>
#include <stdexcept>

namespace quillmere {

namespace {

bool readNumber(const std::string& text, std::size_t from, std::size_t to, std::int64_t& value) {
  const char* first = text.data() + from;
  const char* last = text.data() + to;
  const auto [end, error] = std::from_chars(first, last, value);
  // An empty part, trailing characters as in "8/2" and a number beyond 64 bits all fail here.
  return first != last && error == std::errc{} && end == last;
}

}  // namespace

Shard Shard::parse(const std::string& text) {
  const std::size_t slash = text.find('/');
  Shard shard;
  if (slash == std::string::npos || !readNumber(text, 0, slash, shard.index) ||
      !readNumber(text, slash + 1, text.size(), shard.count)) {
    throw std::invalid_argument("'" + text + "' is not I/N, e.g. 0/8");
  }
  if (shard.count < 1 || shard.index < 0 || shard.index >= shard.count) {
    throw std::invalid_argument("'" + text + "': I/N needs 0 <= I < N");
  }
  return shard;
}

std::vector<std::int64_t> Shard::select(const std::vector<std::int64_t>& runs) const {
  std::vector<std::int64_t> held;
  for (const std::int64_t run : runs) {
    if (holds(run)) held.push_back(run);
  }
  return held;
}

}  // namespace quillmere
