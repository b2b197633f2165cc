// Where each run of a Saltelli design sits: the one place that knows the design's row order.
#pragma once

#include <cstddef>

namespace quillmere {

// k parameters, N base rows. Base row j is a block of consecutive runs: A_j, B_j, then
// A_B^(1)_j .. A_B^(k)_j (A_j with parameter i taken from B_j) and, with a seed block,
// A_B^(seed)_j (A_j's parameters run with B_j's seed): N (k + 2) runs, or N (k + 3). The
// seed is then a factor like the parameters: factor k. A design cut after whole blocks is
// still a complete design of fewer base rows.
struct SaltelliLayout {
  std::size_t parameters;
  std::size_t baseRows;
  bool seedBlock = false;

  // The factors whose indices the design gives: the parameters, then the seed.
  std::size_t factors() const { return parameters + (seedBlock ? 1 : 0); }
  std::size_t runsPerBaseRow() const { return factors() + 2; }
  std::size_t runs() const { return baseRows * runsPerBaseRow(); }

  std::size_t rowOfA(std::size_t baseRow) const { return baseRow * runsPerBaseRow(); }
  std::size_t rowOfB(std::size_t baseRow) const { return rowOfA(baseRow) + 1; }
  // Factor i counts from 0; factor `parameters` is the seed block's run.
  std::size_t rowOfAB(std::size_t baseRow, std::size_t factor) const {
    return rowOfA(baseRow) + 2 + factor;
  }
  // The column of seeds, two a base row: A_j and every A_B^(i)_j run with seed row 2j,
  // B_j and A_B^(seed)_j with seed row 2j + 1.
  std::size_t seedRowOf(std::size_t run) const {
    const std::size_t baseRow = run / runsPerBaseRow();
    const std::size_t offset = run % runsPerBaseRow();
    const bool fromB = offset == 1 || (seedBlock && offset == 2 + parameters);
    return 2 * baseRow + (fromB ? 1 : 0);
  }
};

}  // namespace quillmere
