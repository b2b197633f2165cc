// One member of a group: a plain value record, copied whole when it moves.
#pragma once

#include <cstdint>

namespace quillmere {

enum Strategy : std::int32_t { Grabber = 0, Sharer = 1, Punisher = 2 };

struct CAgent {
  std::int32_t id = 0;  // slot at set-up; travels with the record, read by no rule
  double payoff = 0.0;  // accumulated in the current generation
  std::int32_t strategy = Grabber;
  bool handled = false;           // scratch mark of pairing, games and shuffling
  std::int32_t partner = 0;       // pairing partner, later the model chosen by updating
  std::int32_t nextStrategy = 0;  // strategy staged by updating

  friend bool operator==(const CAgent&, const CAgent&) = default;
};

}  // namespace quillmere
