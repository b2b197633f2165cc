// From a unit coordinate of a design to a parameter's value.
#pragma once

#include <cstdint>

namespace quillmere {

// lo + u (hi - lo): u = 0 gives lo, u = 1 gives hi.
double mapToRange(double u, double lo, double hi);

// floor(lo + u (hi - lo + 1)), clamped to hi, for 0 <= u <= 1 and lo <= hi: each of the
// hi - lo + 1 integers takes an equal share of [0, 1), and u = 1 (the top of a Morris
// grid) gives hi.
std::int64_t mapToIntegers(double u, std::int64_t lo, std::int64_t hi);

}  // namespace quillmere
