// The torus grid: side, wrap and the two neighbour orders.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "model/Torus.h"

namespace quillmere {
namespace {

// Checks the grid arithmetic against tables of worked cases. gridSide turns a group count into a
// side, and the neighbour tests pass that side on to competitionNeighbours and
// migrationNeighbours. Both return four group indices compared position by position, so their
// order matters as much as their values.
TEST(TorusTest, GridSideTruncatesTheSquareRoot) {
  const std::array<std::array<std::int32_t, 2>, 9> cases{{
      {25, 5},
      {24, 4},
      {16, 4},
      {10, 3},
      {9, 3},
      {8, 2},
      {4, 2},
      {3, 1},
      {1, 1},
  }};
  for (const auto& [n, side] : cases) EXPECT_EQ(gridSide(n), side) << n << " groups";
}

TEST(TorusTest, WrapIndexCorrectsByOnePeriod) {
  // The inputs stay within -n to 2n - 1, where one added or subtracted period is enough: 19 - 10 =
  // 9.
  const std::array<std::array<std::int32_t, 3>, 7> cases{{
      {-10, 10, 0},
      {-1, 10, 9},
      {0, 10, 0},
      {9, 10, 9},
      {10, 10, 0},
      {19, 10, 9},
      {-1, 1, 0},
  }};
  for (const auto& [x, n, expected] : cases)
    EXPECT_EQ(wrapIndex(x, n), expected) << x << " mod " << n;
}

struct NeighbourCase {
  std::int32_t nGroups;
  std::int32_t group;
  std::array<std::int32_t, 4> expected;
};

// Left, right, up, down.
TEST(TorusTest, CompetitionNeighbours) {
  // Indices past the last group wrap by the group count: group 9 of 10 stands at column 0, row 3,
  // so its left neighbour is 3 * 3 + 2 = 11, which becomes 1. Small grids repeat neighbours.
  const NeighbourCase cases[] = {
      {25, 0, {4, 1, 20, 5}},    {25, 4, {3, 0, 24, 9}},    {25, 12, {11, 13, 7, 17}},
      {25, 24, {23, 20, 19, 4}}, {25, 20, {24, 21, 15, 0}}, {10, 9, {1, 0, 6, 2}},
      {10, 8, {7, 6, 5, 1}},  // side 3, the last row holds one group
      {4, 0, {1, 1, 2, 2}},      {4, 3, {2, 2, 1, 1}},      {3, 1, {1, 2, 0, 2}},
      {2, 0, {0, 1, 1, 1}},      {1, 0, {0, 0, 0, 0}},
  };
  for (const NeighbourCase& c : cases) {
    const std::int32_t side = gridSide(c.nGroups);
    EXPECT_EQ(competitionNeighbours(c.group, side, c.nGroups), c.expected)
        << "group " << c.group << " of " << c.nGroups;
  }
}

// Up, left, down, right.
TEST(TorusTest, MigrationNeighbours) {
  const NeighbourCase cases[] = {
      {25, 0, {20, 4, 5, 1}}, {25, 12, {7, 11, 17, 13}}, {25, 24, {19, 23, 4, 20}},
      {4, 1, {3, 0, 3, 0}},   {2, 1, {0, 1, 0, 0}},      {3, 0, {2, 0, 1, 1}},
  };
  for (const NeighbourCase& c : cases) {
    const std::int32_t side = gridSide(c.nGroups);
    EXPECT_EQ(migrationNeighbours(c.group, side, c.nGroups), c.expected)
        << "group " << c.group << " of " << c.nGroups;
  }
}

}  // namespace
}  // namespace quillmere
