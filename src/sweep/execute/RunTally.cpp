// The window's running statistics, one generation at a time.
#include "sweep/execute/RunTally.h"

#include <algorithm>
#include <cmath>

namespace quillmere {

void RunTally::Moments::add(double x) {
  ++count;
  const double delta = x - mean;
  mean += delta / static_cast<double>(count);
  squares += delta * (x - mean);
}

double RunTally::Moments::sd() const {
  return count > 1 ? std::sqrt(squares / static_cast<double>(count - 1)) : 0.0;
}

void RunTally::addWindowGeneration(const std::array<double, 3>& shares, double payoffPerGame) {
  for (std::size_t s = 0; s < shares.size(); ++s) share[s].add(shares[s]);
  payoff.add(payoffPerGame);
  // A tie for the lead counts for every strategy in it.
  const double lead = std::max({shares[0], shares[1], shares[2]});
  for (std::size_t s = 0; s < shares.size(); ++s) generationsLed[s] += shares[s] == lead;
}

}  // namespace quillmere
