// One member of a group: a plain value record, copied whole when it moves.
#pragma once

#include <cstdint>
#include <cstring>

namespace quillmere {

enum Strategy : std::int32_t { Grabber = 0, Sharer = 1, Punisher = 2 };

struct CAgent {
  std::int32_t id = 0;  // slot at set-up; travels with the record, read by no rule
  double payoff = 0.0;  // accumulated in the current generation
  std::int32_t strategy = Grabber;
  // Part of the record, read by no rule: the pairing and the games keep their own marks.
  // False after every generation step, true after migration's shuffle.
  bool handled = false;
  std::int32_t partner = 0;       // the model chosen by updating
  std::int32_t nextStrategy = 0;  // strategy staged by updating

  friend bool operator==(const CAgent&, const CAgent&) = default;
};

// Exchanges two member records whole, as std::swap would, but as two 16-byte blocks each
// held in registers, so that a later whole read of either is served from these writes at
// once. Relies on the record's layout: 32 bytes, its fields and their padding.
inline void swapRecords(CAgent& a, CAgent& b) {
  using Block = std::int64_t __attribute__((vector_size(16)));
  static_assert(sizeof(CAgent) == 2 * sizeof(Block));
  auto* const aBytes = reinterpret_cast<unsigned char*>(&a);
  auto* const bBytes = reinterpret_cast<unsigned char*>(&b);
  Block a0, a1, b0, b1;
  std::memcpy(&a0, aBytes, sizeof(Block));
  std::memcpy(&a1, aBytes + sizeof(Block), sizeof(Block));
  std::memcpy(&b0, bBytes, sizeof(Block));
  std::memcpy(&b1, bBytes + sizeof(Block), sizeof(Block));
  std::memcpy(aBytes, &b0, sizeof(Block));
  std::memcpy(aBytes + sizeof(Block), &b1, sizeof(Block));
  std::memcpy(bBytes, &a0, sizeof(Block));
  std::memcpy(bBytes + sizeof(Block), &a1, sizeof(Block));
}

}  // namespace quillmere
