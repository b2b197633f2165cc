// Group records: member loading and the group statistics.
#include "model/CGroup.h"

namespace quillmere {

void CGroup::loadAgents(const CAgent* source, std::int32_t n) {
  for (std::int32_t i = 0; i < n; ++i) agents[i] = source[i];
  size = n;
}

void CGroup::computeShares() {
  // Counted without branches: the strategies are random, a branch on them mostly guesses.
  std::int32_t grabbers = 0;
  std::int32_t sharers = 0;
  for (std::int32_t i = 0; i < size; ++i) {
    grabbers += agents[i].strategy == Grabber;
    sharers += agents[i].strategy == Sharer;
  }
  const std::int32_t others = size - grabbers - sharers;
  freqGrabber = static_cast<double>(grabbers) / size;
  freqSharer = static_cast<double>(sharers) / size;
  freqPunisher = static_cast<double>(others) / size;
}

void CGroup::addToPayoffs(std::int32_t n, double amount) {
  // Payoffs start at +0.0 and so never become -0.0: adding a zero changes none.
  if (amount == 0.0) return;
  for (std::int32_t i = 0; i < n; ++i) agents[i].payoff = agents[i].payoff + amount;
}

void CGroup::computeMeanPayoff() {
  double sum = 0.0;
  for (std::int32_t i = 0; i < size; ++i) sum = agents[i].payoff + sum;
  meanPayoff = sum / size;
}

}  // namespace quillmere
