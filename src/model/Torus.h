// The square grid of groups that wraps around at its edges.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

#include "model/Select.h"

namespace quillmere {

inline std::int32_t gridSide(std::int32_t nGroups) {
  return static_cast<std::int32_t>(std::sqrt(static_cast<double>(nGroups)));
}

// Corrects by one period only; every index formed on the grid lies in -n .. 2n-1.
// Without branches: the rotations of competition and migration wrap at a random place.
constexpr std::int32_t wrapIndex(std::int32_t x, std::int32_t n) {
  return x - selectIf(x >= n, n, 0) + selectIf(x < 0, n, 0);
}

struct Neighbours {
  std::int32_t left, right, up, down;
};

// Left and right wrap within the row, up and down over the whole index range.
// The first column's rule comes first, so with side 1 every group takes it.
constexpr Neighbours torusNeighbours(std::int32_t g, std::int32_t side, std::int32_t n) {
  const std::int32_t column = g % side;
  Neighbours result{wrapIndex(g - 1, n), wrapIndex(g + 1, n), wrapIndex(g - side, n),
                    wrapIndex(g + side, n)};
  if (column == 0) {
    result.left = wrapIndex(g + side - 1, n);
  } else if (column == side - 1) {
    result.right = wrapIndex(g - side + 1, n);
  }
  return result;
}

// Group competition scans left, right, up, down.
constexpr std::array<std::int32_t, 4> competitionNeighbours(std::int32_t g, std::int32_t side,
                                                            std::int32_t n) {
  const Neighbours nb = torusNeighbours(g, side, n);
  return {nb.left, nb.right, nb.up, nb.down};
}

// Migration indexes up, left, down, right.
constexpr std::array<std::int32_t, 4> migrationNeighbours(std::int32_t g, std::int32_t side,
                                                          std::int32_t n) {
  const Neighbours nb = torusNeighbours(g, side, n);
  return {nb.up, nb.left, nb.down, nb.right};
}

}  // namespace quillmere
