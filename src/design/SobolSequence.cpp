// Sobol' points by Gray code from the direction integers of Joe and Kuo's table.
#include "design/SobolSequence.h"

#include <array>
#include <bit>
#include <limits>
#include <stdexcept>
#include <string>

#include "design/JoeKuoDirectionNumbers.h"

namespace quillmere {
namespace {

constexpr std::size_t kBits = 32;

// Direction integers V_b = m_b 2^(32-b), bit b (from 1) of each dimension in one row, so
// that one step reads a contiguous row.
using DirectionTable = std::array<std::array<std::uint32_t, SobolSequence::kMaxDimensions>, kBits>;

// m_b = 1 for every b in the first dimension; in the others m_1 .. m_s come from the table
// and the rest from the primitive polynomial (Bratley and Fox's recurrence):
// V_b = V_(b-s) ^ (V_(b-s) >> s) ^ XOR over k = 1 .. s-1 of a_k V_(b-k).
constexpr DirectionTable makeDirections() {
  DirectionTable v{};
  for (std::size_t b = 0; b < kBits; ++b) v[b][0] = std::uint32_t{1} << (kBits - 1 - b);
  for (std::size_t d = 1; d < SobolSequence::kMaxDimensions; ++d) {
    const JoeKuoLine& line = kJoeKuoLines[d - 1];
    const std::size_t s = line.degree;
    for (std::size_t b = 0; b < s; ++b) v[b][d] = line.initialNumbers[b] << (kBits - 1 - b);
    for (std::size_t b = s; b < kBits; ++b) {
      std::uint32_t value = v[b - s][d] ^ (v[b - s][d] >> s);
      for (std::size_t k = 1; k < s; ++k) {
        if ((line.coefficients >> (s - 1 - k)) & 1u) value ^= v[b - k][d];
      }
      v[b][d] = value;
    }
  }
  return v;
}

constexpr DirectionTable kDirections = makeDirections();

constexpr double kTwoToMinus32 = 0x1p-32;

}  // namespace

SobolSequence::SobolSequence(std::size_t dimensions) : state_(dimensions, 0) {
  if (dimensions < 1 || dimensions > kMaxDimensions) {
    throw std::invalid_argument("Sobol sequence: dimensions must be 1 to " +
                                std::to_string(kMaxDimensions) + ", got " +
                                std::to_string(dimensions));
  }
}

void SobolSequence::next(std::span<double> point) {
  if (index_ == std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error("Sobol sequence: all 2^32 - 1 points are used");
  }
  // Gray code: point n differs from point n - 1 by the direction of the lowest zero bit
  // of n - 1.
  const auto& directions = kDirections[static_cast<std::size_t>(std::countr_one(index_))];
  ++index_;
  for (std::size_t d = 0; d < state_.size(); ++d) {
    state_[d] ^= directions[d];
    point[d] = static_cast<double>(state_[d]) * kTwoToMinus32;
  }
}

DesignPoints SobolSequence::take(std::size_t count) {
  DesignPoints points(count, dimensions());
  for (std::size_t r = 0; r < count; ++r) next(points.row(r));
  return points;
}

}  // namespace quillmere
