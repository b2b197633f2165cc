// Where each run of a Saltelli design sits: the one place that knows the design's row order.
#pragma once

#include <cstddef>

namespace quillmere {

// k parameters, N base rows, N (k + 2) runs. Base row j is a block of k + 2 consecutive
// runs: A_j, B_j, then A_B^(1)_j .. A_B^(k)_j (A_j with parameter i taken from B_j). A
// design cut after whole blocks is still a complete design of fewer base rows.
struct SaltelliLayout {
  std::size_t parameters;
  std::size_t baseRows;

  std::size_t runsPerBaseRow() const { return parameters + 2; }
  std::size_t runs() const { return baseRows * runsPerBaseRow(); }

  std::size_t rowOfA(std::size_t baseRow) const { return baseRow * runsPerBaseRow(); }
  std::size_t rowOfB(std::size_t baseRow) const { return rowOfA(baseRow) + 1; }
  // Parameter i counts from 0.
  std::size_t rowOfAB(std::size_t baseRow, std::size_t parameter) const {
    return rowOfA(baseRow) + 2 + parameter;
  }
};

}  // namespace quillmere
