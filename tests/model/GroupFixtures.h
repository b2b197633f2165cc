// Hand-made groups, draw sequences and chosen generator states for the engine tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/CGroup.h"
#include "model/Random.h"

namespace quillmere::test {

// ---- Draws -------------------------------------------------------------------------------

// The values Uniform01 returns from the given state onwards.
inline std::vector<double> drawsFrom(std::int32_t state, std::size_t count) {
  Random copy(state);
  std::vector<double> draws;
  for (std::size_t i = 0; i < count; ++i) draws.push_back(copy.Uniform01());
  return draws;
}

inline std::int32_t stateAfter(std::int32_t state, std::int64_t steps) {
  for (std::int64_t i = 0; i < steps; ++i) state = Random::nextState(state);
  return state;
}

// Steps from `from` to `to`, or -1 when `to` is not reached within the limit.
inline std::int64_t drawsBetween(std::int32_t from, std::int32_t to, std::int64_t limit = 100000) {
  for (std::int64_t steps = 0; steps <= limit; ++steps) {
    if (from == to) return steps;
    from = Random::nextState(from);
  }
  return -1;
}

// The state whose next draw is target / (2^31 - 1): target times the inverse of the multiplier.
inline std::int32_t stateBefore(std::int32_t target) {
  const std::int64_t m = Random::kModulus;
  std::int64_t inverse = 1;
  std::int64_t base = Random::kMultiplier;
  for (std::int64_t e = m - 2; e > 0; e >>= 1) {
    if (e & 1) inverse = inverse * base % m;
    base = base * base % m;
  }
  return static_cast<std::int32_t>(target * inverse % m);
}

// Next draws 1/(2^31 - 1) and (2^31 - 2)/(2^31 - 1): the extremes of Uniform01.
inline std::int32_t stateBeforeSmallestDraw() { return stateBefore(1); }
inline std::int32_t stateBeforeLargestDraw() { return stateBefore(Random::kModulus - 1); }

// A condition on one draw.
using DrawTest = std::function<bool(double)>;

inline DrawTest anyDraw() {
  return [](double) { return true; };
}
inline DrawTest below(double x) {
  return [x](double u) { return u < x; };
}
inline DrawTest atLeast(double x) {
  return [x](double u) { return u >= x; };
}
inline DrawTest between(double low, double high) {
  return [low, high](double u) { return low <= u && u < high; };
}
// A draw that RandomInt(n) turns into k.
inline DrawTest pick(std::int32_t k, std::int32_t n) {
  return [k, n](double u) { return static_cast<std::int32_t>(u * n) == k; };
}

// A state whose following draws meet the tests in order, searched along the generator's own
// sequence so that the states found look like any other.
inline std::int32_t stateWithDraws(const std::vector<DrawTest>& tests,
                                   std::int32_t from = 20260101) {
  std::int32_t candidate = from;
  for (std::int64_t attempt = 0; attempt < 50'000'000; ++attempt) {
    candidate = Random::nextState(candidate);
    Random probe(candidate);
    bool ok = true;
    for (const DrawTest& test : tests) {
      if (!test(probe.Uniform01())) {
        ok = false;
        break;
      }
    }
    if (ok) return candidate;
  }
  ADD_FAILURE() << "no generator state meets the " << tests.size() << " draw conditions";
  return 1;
}

// ---- Groups ------------------------------------------------------------------------------

// Members in slots 0 .. n-1 with the given strategies, id = slot, payoff 0; shares current.
inline CGroup makeGroup(const std::vector<std::int32_t>& strategies) {
  CGroup group(0, static_cast<std::int32_t>(strategies.size()));
  for (std::size_t i = 0; i < strategies.size(); ++i) {
    group.agents[i].id = static_cast<std::int32_t>(i);
    group.agents[i].strategy = strategies[i];
  }
  group.computeShares();
  return group;
}

inline CGroup makeGroup(std::int32_t grabbers, std::int32_t sharers, std::int32_t punishers) {
  std::vector<std::int32_t> strategies;
  strategies.insert(strategies.end(), grabbers, Grabber);
  strategies.insert(strategies.end(), sharers, Sharer);
  strategies.insert(strategies.end(), punishers, Punisher);
  return makeGroup(strategies);
}

inline void setPayoffs(CGroup& group, const std::vector<double>& payoffs) {
  for (std::size_t i = 0; i < payoffs.size(); ++i) group.agents[i].payoff = payoffs[i];
}

inline void pairUp(CGroup& group, const std::vector<std::pair<std::int32_t, std::int32_t>>& pairs) {
  for (const auto& [a, b] : pairs) {
    group.agents[a].partner = b;
    group.agents[b].partner = a;
  }
}

inline std::vector<double> payoffsOf(const CGroup& group) {
  std::vector<double> values;
  for (std::int32_t i = 0; i < group.size; ++i) values.push_back(group.agents[i].payoff);
  return values;
}

inline std::vector<std::int32_t> strategiesOf(const CGroup& group) {
  std::vector<std::int32_t> values;
  for (std::int32_t i = 0; i < group.size; ++i) values.push_back(group.agents[i].strategy);
  return values;
}

inline std::vector<std::int32_t> partnersOf(const CGroup& group) {
  std::vector<std::int32_t> values;
  for (std::int32_t i = 0; i < group.size; ++i) values.push_back(group.agents[i].partner);
  return values;
}

inline std::vector<std::int32_t> idsOf(const CGroup& group) {
  std::vector<std::int32_t> values;
  for (std::int32_t i = 0; i < group.size; ++i) values.push_back(group.agents[i].id);
  return values;
}

// The group array is large; tests keep it on the heap.
inline std::unique_ptr<GroupArray> makeGroupArray() { return std::make_unique<GroupArray>(); }

inline std::unique_ptr<GroupArray> copyOf(const GroupArray& groups) {
  return std::make_unique<GroupArray>(groups);
}

// Groups 0 .. nGroups-1 of size groupSize with strategies drawn from rng.
inline std::unique_ptr<GroupArray> randomGroups(std::int32_t nGroups, std::int32_t groupSize,
                                                Random& rng) {
  auto groups = makeGroupArray();
  for (std::int32_t g = 0; g < nGroups; ++g) {
    CGroup& group = (*groups)[g];
    group.id = g;
    group.size = groupSize;
    for (std::int32_t i = 0; i < groupSize; ++i) {
      group.agents[i].id = i;
      group.agents[i].strategy = rng.RandomInt(3);
    }
    group.computeShares();
  }
  return groups;
}

// Every field, every member slot.
inline void expectSameGroup(const CGroup& actual, const CGroup& expected) {
  EXPECT_EQ(actual.id, expected.id);
  EXPECT_EQ(actual.size, expected.size);
  EXPECT_EQ(actual.opponent, expected.opponent);
  EXPECT_TRUE(actual.agents == expected.agents) << "member records differ in group " << expected.id;
  EXPECT_EQ(actual.freqGrabber, expected.freqGrabber);
  EXPECT_EQ(actual.freqSharer, expected.freqSharer);
  EXPECT_EQ(actual.freqPunisher, expected.freqPunisher);
  EXPECT_EQ(actual.meanPayoff, expected.meanPayoff);
  EXPECT_EQ(actual.column, expected.column);
  EXPECT_EQ(actual.row, expected.row);
  EXPECT_EQ(actual.undefeated, expected.undefeated);
  EXPECT_EQ(actual.victorious, expected.victorious);
  EXPECT_EQ(actual.conqueror, expected.conqueror);
  EXPECT_EQ(actual.conquered, expected.conquered);
  EXPECT_EQ(actual.paired, expected.paired);
}

inline void expectSameGroups(const GroupArray& actual, const GroupArray& expected) {
  for (std::size_t g = 0; g < actual.size(); ++g) {
    SCOPED_TRACE("group " + std::to_string(g));
    expectSameGroup(actual[g], expected[g]);
  }
}

}  // namespace quillmere::test
