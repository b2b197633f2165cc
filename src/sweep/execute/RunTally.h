// What the recorder gathers of a run for its metrics: the shares and payoff over the record
// window, how often each strategy led there, and the shares after the last generation.
#pragma once

#include <array>
#include <cstdint>

namespace quillmere {

struct RunTally {
  // Welford's running mean and sum of squared deviations.
  struct Moments {
    std::int64_t count = 0;
    double mean = 0.0;
    double squares = 0.0;
    void add(double x);
    // The sample standard deviation; 0 for fewer than two values.
    double sd() const;
  };

  // Shares are indexed by Strategy: Grabber, Sharer, Punisher.
  std::array<Moments, 3> share;
  Moments payoff;                                // average payoff per game
  std::array<std::int64_t, 3> generationsLed{};  // window generations each strategy led
  std::array<double, 3> finalShare{};

  // A generation of the record window: its population shares and payoff per game.
  void addWindowGeneration(const std::array<double, 3>& shares, double payoffPerGame);
  std::int64_t windowGenerations() const { return payoff.count; }
};

}  // namespace quillmere
