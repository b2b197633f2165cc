// Saltelli's design: A, B and A_B^(i) cut from one Sobol' sequence of twice the parameters.
#include "design/SaltelliDesign.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace quillmere {
namespace {

// Fills the rows of a Saltelli design from one low-discrepancy sequence. The arguments are checked
// while the layout is initialised, before the point block is sized from it and before the sequence
// is built. Each sequence point then supplies one base row's whole block, and the layout alone
// decides where its rows go.
SaltelliLayout checkedLayout(std::size_t parameters, std::size_t baseRows, bool seedBlock) {
  if (parameters < 1 || parameters > SaltelliDesign::kMaxParameters) {
    throw std::invalid_argument("Saltelli design: parameters must be 1 to " +
                                std::to_string(SaltelliDesign::kMaxParameters) + ", got " +
                                std::to_string(parameters));
  }
  if (baseRows < 1) throw std::invalid_argument("Saltelli design: base rows must be at least 1");
  return {parameters, baseRows, seedBlock};
}

}  // namespace

SaltelliDesign::SaltelliDesign(std::size_t parameters, std::size_t baseRows, bool seedBlock)
    : layout_(checkedLayout(parameters, baseRows, seedBlock)), points_(layout_.runs(), parameters) {
  SobolSequence sobol(2 * parameters);
  std::vector<double> point(2 * parameters);
  for (std::size_t j = 0; j < baseRows; ++j) {
    sobol.next(point);
    // Both halves are views into the buffer that the next draw overwrites, so the block must be
    // written within this iteration.
    const auto a = std::span<const double>(point).first(parameters);
    const auto b = std::span<const double>(point).last(parameters);
    std::ranges::copy(a, points_.row(layout_.rowOfA(j)).begin());
    std::ranges::copy(b, points_.row(layout_.rowOfB(j)).begin());
    for (std::size_t i = 0; i < parameters; ++i) {
      const auto ab = points_.row(layout_.rowOfAB(j, i));
      std::ranges::copy(a, ab.begin());
      // With three parameters and i = 1 the row becomes (a0, b1, a2).
      ab[i] = b[i];
    }
    // Index `parameters` is the block's last run, which exists only with a seed block.
    if (seedBlock) std::ranges::copy(a, points_.row(layout_.rowOfAB(j, parameters)).begin());
  }
}

}  // namespace quillmere
