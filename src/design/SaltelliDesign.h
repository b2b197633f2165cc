// Saltelli's design for Sobol' indices: the matrices A, B and every A_B^(i) as unit points.
#pragma once

#include <cstddef>

#include "design/DesignPoints.h"
#include "design/SaltelliLayout.h"
#include "design/SobolSequence.h"

namespace quillmere {

// Base row j of A and B is point j + 1 of a 2k-dimensional Sobol' sequence (the origin
// skipped): A_j its first k coordinates, B_j its last k. The rows follow SaltelliLayout; a
// seed block's rows hold A_j's coordinates (only their seed differs). N a power of two keeps
// the Sobol' points balanced.
class SaltelliDesign {
 public:
  static constexpr std::size_t kMaxParameters = SobolSequence::kMaxDimensions / 2;

  // Throws std::invalid_argument unless 1 <= parameters <= kMaxParameters and baseRows >= 1.
  SaltelliDesign(std::size_t parameters, std::size_t baseRows, bool seedBlock = false);

  const SaltelliLayout& layout() const { return layout_; }
  const DesignPoints& points() const { return points_; }

 private:
  SaltelliLayout layout_;
  DesignPoints points_;
};

}  // namespace quillmere
