// Unit coordinates mapped to continuous and integer parameter ranges.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "design/RangeMapping.h"

namespace quillmere {
namespace {

// Pins the two mappings of a unit coordinate at chosen points and at their borders: mapToRange
// goes linearly from lo to hi, while mapToIntegers gives each integer from lo to hi, both
// included, an equal share of 0 .. 1.
TEST(RangeMappingTest, ContinuousRangeFromLoToHi) {
  struct Case {
    double u, lo, hi, expected;
  };
  for (const Case c : {Case{0.0, -1.0, 3.0, -1.0}, Case{0.25, -1.0, 3.0, 0.0},
                       Case{1.0, -1.0, 3.0, 3.0}, Case{0.5, 2.0, 2.0, 2.0}}) {
    EXPECT_EQ(mapToRange(c.u, c.lo, c.hi), c.expected) << c.u << " in " << c.lo << " .. " << c.hi;
  }
}

TEST(RangeMappingTest, IntegerRangeByEqualShares) {
  struct Case {
    double u;
    std::int64_t lo, hi, expected;
  };
  // Five integers from 3 to 7 get shares of 0.2, and a border belongs to the upper share: 0.2
  // already gives 4. At 1.0 the share number would be 5, one past the last, so the result must be
  // held at hi.
  for (const Case c : {
           Case{0.0, 3, 7, 3},
           Case{0.1999, 3, 7, 3},
           Case{0.2, 3, 7, 4},
           Case{0.7999, 3, 7, 6},
           Case{0.8, 3, 7, 7},
           Case{0.999999, 3, 7, 7},
           Case{1.0, 3, 7, 7},  // the top of a Morris grid
           Case{0.49, -2, 1, -1},
           Case{0.5, -2, 1, 0},
           Case{0.7, 5, 5, 5},
           Case{1.0 / 3.0, 0, 2, 1},
           Case{2.0 / 3.0, 0, 2, 2},
       }) {
    EXPECT_EQ(mapToIntegers(c.u, c.lo, c.hi), c.expected)
        << c.u << " in " << c.lo << " .. " << c.hi;
  }
}

TEST(RangeMappingTest, EvenlySpacedCoordinatesGiveEachIntegerEqually) {
  std::vector<int> count(5, 0);
  // Adding 2 turns -2 .. 2 into the indices 0 .. 4. The half keeps the coordinates off the share
  // borders, where rounding could shift a count.
  for (int m = 0; m < 10000; ++m) ++count[mapToIntegers((m + 0.5) / 10000, -2, 2) + 2];
  EXPECT_EQ(count, std::vector<int>(5, 2000));
}

}  // namespace
}  // namespace quillmere
