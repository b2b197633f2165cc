// Sobol' low-discrepancy points on [0,1)^d with Joe and Kuo's direction numbers, unscrambled.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "design/DesignPoints.h"

namespace quillmere {

// Points come in Gray-code order, each from the one before by a single XOR per coordinate,
// in 32-bit integers: x = integer / 2^32, so at most 2^32 - 1 points. The origin (point 0)
// is skipped: the first point is (0.5, ..., 0.5). Its zero coordinates would sit on the
// edge of every range, and Saltelli's estimators are usually run without it.
class SobolSequence {
 public:
  static constexpr std::size_t kMaxDimensions = 64;

  // Throws std::invalid_argument unless 1 <= dimensions <= kMaxDimensions.
  explicit SobolSequence(std::size_t dimensions);

  std::size_t dimensions() const { return state_.size(); }

  // Writes the next point into `point` (dimensions() values). Throws std::length_error
  // past the 2^32 - 1 points the sequence holds.
  void next(std::span<double> point);

  // The next `count` points as rows.
  DesignPoints take(std::size_t count);

 private:
  std::vector<std::uint32_t> state_;
  std::uint32_t index_ = 0;  // the index of the last point given, 0 for the origin
};

}  // namespace quillmere
