// The one random source: the published states, the two draw forms and Schrage's
// step.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "GroupFixtures.h"
#include "model/Random.h"

namespace quillmere {
namespace {

// The reference step: the plain 64-bit product.
std::int32_t productStep(std::int32_t s) {
  return static_cast<std::int32_t>(std::int64_t{48271} * s % 2147483647);
}

TEST(RandomTest, FirstFiveStatesFromTheStartState) {
  Random rng;
  EXPECT_EQ(rng.state(), 1);
  const double first = rng.Uniform01();
  EXPECT_EQ(first, 48271.0 / 2147483647.0);

  std::vector<std::int32_t> states{rng.state()};
  for (int i = 0; i < 4; ++i) {
    rng.Uniform01();
    states.push_back(rng.state());
  }
  EXPECT_EQ(states,
            (std::vector<std::int32_t>{48271, 182605794, 1291394886, 1914720637, 2078669041}));
}

TEST(RandomTest, StateAfterTenThousandSteps) {
  Random rng;
  for (int i = 0; i < 10000; ++i) rng.Uniform01();
  EXPECT_EQ(rng.state(), 399268537);
}

TEST(RandomTest, FirstStrategiesDrawnAfterStart) {
  Random rng;
  std::vector<std::int32_t> strategies;
  for (int i = 0; i < 5; ++i) strategies.push_back(rng.RandomInt(3));
  EXPECT_EQ(strategies, (std::vector<std::int32_t>{0, 0, 1, 2, 2}));
}

TEST(RandomTest, RandomIntOfOneIsZeroAndStillSteps) {
  for (const std::int32_t start : {1, 48271, test::stateBeforeLargestDraw(), 2147483646}) {
    Random rng(start);
    EXPECT_EQ(rng.RandomInt(1), 0) << "from state " << start;
    EXPECT_EQ(rng.state(), Random::nextState(start)) << "from state " << start;
  }
}

// The step must agree with the plain 64-bit product, including at both ends of
// the range.
TEST(RandomTest, StepEqualsProductModuloPrime) {
  const std::vector<std::int32_t> states{1,          2,         44487,      44488,      44489,
                                         88976,      123456789, 1000000000, 1073741823, 2147483645,
                                         2147483646, 399268537, 2078669041};
  for (const std::int32_t s : states) {
    EXPECT_EQ(Random::nextState(s), productStep(s)) << "state " << s;
  }
}

// Every way of filling the generator's block that this processor can run.
std::vector<Random::Fill> fills() {
  std::vector<Random::Fill> result{Random::Fill::Portable};
  if (Random::avx2Available()) result.push_back(Random::Fill::Avx2);
  if (Random::avx512Available()) result.push_back(Random::Fill::Avx512);
  return result;
}

// Every draw, not only the published ones: the generator hands out states
// computed ahead, and each must be the next state of the chain, whichever way
// the block is filled.
TEST(RandomTest, EveryDrawFollowsTheChain) {
  for (const Random::Fill fill : fills()) {
    for (const std::int32_t start : {1, 2147483646, 123456789}) {
      Random rng(start, fill);
      std::int32_t expected = start;
      for (int i = 0; i < 100000; ++i) {
        expected = productStep(expected);
        const double u = rng.Uniform01();
        ASSERT_EQ(rng.state(), expected) << "draw " << i << " from " << start;
        ASSERT_EQ(u, static_cast<double>(expected) / 2147483647.0);
      }
    }
  }
}

// skip(n) stands for n draws whose outcome is certain; it must leave the
// generator where the n draws would, wherever it stands in its block of states.
TEST(RandomTest, SkipEqualsThatManyDraws) {
  for (const Random::Fill fill : fills()) {
    for (const int drawn : {0, 1, 17, 31, 32, 33, 63, 64, 65, 127}) {
      for (const int n : {0, 1, 2, 15, 31, 32, 33, 64, Random::kMaxSkip}) {
        Random rng(4242, fill);
        std::int32_t expected = 4242;
        for (int i = 0; i < drawn; ++i) {
          rng.Uniform01();
          expected = productStep(expected);
        }
        rng.skip(n);
        for (int i = 0; i < n; ++i) expected = productStep(expected);
        EXPECT_EQ(rng.state(), expected) << drawn << " drawn, skip " << n;
        for (int i = 0; i < 40; ++i) {
          expected = productStep(expected);
          ASSERT_EQ(rng.Uniform01(), static_cast<double>(expected) / 2147483647.0)
              << drawn << " drawn, skip " << n << ", draw " << i << " after";
        }
      }
    }
  }
}

// A stretch of draws read in place must give the chain's draws wherever it starts in the
// block, also when it does not fit what is left of the block, and must leave the generator
// after the draws it took, counting a draw not taken as not made.
TEST(RandomTest, DrawsGiveTheChainAndMoveTheGeneratorByTheDrawsTaken) {
  for (const Random::Fill fill : fills()) {
    for (const int drawn : {0, 1, 100, 200, 255, 256, 257}) {
      for (const int most : {1, 2, 57, Random::kMaxSkip}) {
        Random rng(4242, fill);
        std::int32_t expected = 4242;
        for (int i = 0; i < drawn; ++i) {
          rng.Uniform01();
          expected = productStep(expected);
        }
        {
          Draws draws(rng, most);
          for (int i = 0; i < most; ++i) {
            const bool take = i % 3 != 1 || i + 1 == most;
            const double u = i % 2 == 0 ? draws.drawIf(take) : draws.Uniform01();
            const std::int32_t next = productStep(expected);
            ASSERT_EQ(u, static_cast<double>(next) / 2147483647.0)
                << drawn << " drawn, most " << most << ", draw " << i;
            if (take || i % 2 != 0) expected = next;
          }
        }
        EXPECT_EQ(rng.state(), expected) << drawn << " drawn, most " << most;
        expected = productStep(expected);
        EXPECT_EQ(rng.Uniform01(), static_cast<double>(expected) / 2147483647.0);
      }
    }
  }
}

// A loop whose steps take varying numbers of draws gets the chain's draws in order, on one
// stretch when the steps surely fit one and on a stretch per step when they may not.
TEST(RandomTest, ForEachWithDrawsGivesTheChainOnEitherStretching) {
  struct Case {
    std::int32_t count, mostPerStep;
  };
  const Case cases[] = {{10, 3}, {85, 3}, {86, 3}, {50, 101}, {3, 256}, {0, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.count << " steps of at most " << c.mostPerStep);
    Random rng(4242);
    Random chain(4242);
    forEachWithDraws(rng, c.count, c.mostPerStep, [&](std::int32_t k, Draws& draws) {
      // Step k takes k mod (most + 1) draws and reads one more that it does not take.
      const std::int32_t taken = k % (c.mostPerStep + 1);
      for (std::int32_t i = 0; i < taken; ++i) {
        ASSERT_EQ(draws.Uniform01(), chain.Uniform01());
      }
      if (taken < c.mostPerStep) draws.drawIf(false);
    });
    EXPECT_EQ(rng.state(), chain.state());
  }
}

// The outcomes decided ahead are those of the draws the walk reaches, and the generator
// moves by the draws taken. The walk here: a draw below one half takes a second draw.
TEST(RandomTest, WalkWithDrawsAheadDecidesWhatTheDrawsReached) {
  for (const std::int32_t start : {1, 4242, 987654321}) {
    for (const std::int32_t members : {0, 1, 30, 128}) {
      Random rng(start);
      Random chain(start);
      std::int32_t walked = 0;
      const auto below = [](double u) { return u < 0.5; };
      walkWithDrawsAhead(rng, members, 2 * members, below,
                         [&](std::int32_t i, bool outcome, const double* u) {
                           EXPECT_EQ(i, walked++);
                           const double first = chain.Uniform01();
                           EXPECT_EQ(u[0], first) << "member " << i;
                           EXPECT_EQ(outcome, first < 0.5) << "member " << i;
                           if (first < 0.5) {
                             EXPECT_EQ(u[1], chain.Uniform01()) << "member " << i;
                           }
                           return 1 + (first < 0.5);
                         });
      EXPECT_EQ(walked, members);
      EXPECT_EQ(rng.state(), chain.state()) << start << ", " << members << " members";
    }
  }
}

TEST(RandomTest, SetStateInTheMiddleOfABlockRestartsFromThatState) {
  Random rng(77);
  for (int i = 0; i < 5; ++i) rng.Uniform01();
  rng.setState(48271);
  EXPECT_EQ(rng.Uniform01(), 182605794.0 / 2147483647.0);
  EXPECT_EQ(rng.state(), 182605794);
}

TEST(RandomTest, DrawsStayStrictlyBetweenZeroAndOne) {
  Random low(test::stateBeforeSmallestDraw());
  EXPECT_EQ(low.Uniform01(), 1.0 / 2147483647.0);
  Random high(test::stateBeforeLargestDraw());
  const double largest = high.Uniform01();
  EXPECT_EQ(largest, 2147483646.0 / 2147483647.0);
  EXPECT_LT(largest, 1.0);
}

TEST(RandomTest, RandomIntTruncatesTheDraw) {
  // 0.75 <= u < 1 with n = 4 must give 3; u just below 1 with n = 3 must
  // give 2.
  Random rng(test::stateWithDraws({test::between(0.75, 1.0)}));
  EXPECT_EQ(rng.RandomInt(4), 3);
  Random top(test::stateBeforeLargestDraw());
  EXPECT_EQ(top.RandomInt(3), 2);
}

}  // namespace
}  // namespace quillmere

namespace quillmere {
namespace {

// The vector fills replace the division by a multiply and a correction; over the whole
// period, which passes through every state once, each draw must equal the quotient.
TEST(RandomTest, VectorFillsGiveTheQuotientForEveryState) {
#ifndef NDEBUG
  GTEST_SKIP() << "the whole period is walked in optimised builds only";
#endif
  std::vector<Random::Fill> vectorFills = fills();
  vectorFills.erase(vectorFills.begin());  // the portable fill divides
  if (vectorFills.empty()) GTEST_SKIP() << "this processor has no AVX2 or AVX-512";
  for (const Random::Fill fill : vectorFills) {
    Random rng(Random::kStartState, fill);
    std::int32_t state = Random::kStartState;
    std::int64_t mismatches = 0;
    std::int64_t statesLost = 0;  // a state recovered from its draw must be the state itself
    for (std::int64_t i = 0; i < Random::kModulus - 1; ++i) {
      state = Random::nextState(state);
      const double u = rng.Uniform01();
      mismatches += u != static_cast<double>(state) / Random::kModulus;
      statesLost += rng.state() != state;
    }
    EXPECT_EQ(mismatches, 0) << "fill " << static_cast<int>(fill);
    EXPECT_EQ(statesLost, 0) << "fill " << static_cast<int>(fill);
    EXPECT_EQ(rng.state(), Random::kStartState);  // a full period comes back to the start
  }
}

}  // namespace
}  // namespace quillmere
