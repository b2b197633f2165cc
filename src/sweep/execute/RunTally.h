// What the recorder gathers of a run for its metrics: where each strategy stood in every
// generation (its unbroken lead up to now, its first majority, its share for the warm-up), the
// shares, payoff and spread across groups over the record window, how often each strategy led
// there, and the shares after the last generation.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "analysis/MserFive.h"

namespace quillmere {

// Shares of Grabbers, Sharers and Punishers, indexed by Strategy.
using StrategyShares = std::array<double, 3>;

// True when no strategy has a larger share than s: a tie leads for every strategy in it.
bool leads(const StrategyShares& shares, std::size_t s);

// The standard deviation of each strategy's share across the groups, with the number of
// groups in the denominator: the groups are the whole population, not a sample of it.
StrategyShares groupSpread(std::span<const StrategyShares> groups);

// The part of the groups in which each strategy holds more than half of the members.
StrategyShares majorityGroups(std::span<const StrategyShares> groups);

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

  // Every generation: since when each strategy has led without a break (nothing while it
  // does not lead), and when it first held more than half of the population.
  std::array<std::optional<std::int32_t>, 3> leadingSince;
  std::array<std::optional<std::int32_t>, 3> firstMajority;
  // Each strategy's share in batches of 5 generations, for the end of its warm-up.
  std::array<MserFive, 3> warmUp;

  // The record window.
  std::array<Moments, 3> share;
  Moments payoff;                                // average payoff per game
  std::array<std::int64_t, 3> generationsLed{};  // window generations each strategy led
  StrategyShares groupSpreadSum{};               // of groupSpread over the window

  // The last generation.
  StrategyShares finalShare{};
  StrategyShares finalMajorityGroups{};

  // Generation g's population shares, for every g from 0 in order.
  void addGeneration(std::int32_t generation, const StrategyShares& shares);
  // A generation of the record window: its population shares, payoff per game and the
  // shares of each group.
  void addWindowGeneration(const StrategyShares& shares, double payoffPerGame,
                           std::span<const StrategyShares> groups);
  void addLastGeneration(const StrategyShares& shares, std::span<const StrategyShares> groups);

  std::int64_t windowGenerations() const { return payoff.count; }
  // The strategy with the highest mean share over the window; a tie goes to the first of
  // Grabber, Sharer, Punisher.
  std::size_t windowLeader() const;
  // The latest end of the three strategies' warm-ups by MSER-5; none when any of them
  // found no steady state.
  std::optional<std::int64_t> warmUpEnd() const;
};

}  // namespace quillmere
