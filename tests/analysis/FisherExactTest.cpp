// Fisher's exact test against scipy.stats.fisher_exact (scipy 1.10), two-sided.
#include <gtest/gtest.h>

#include <stdexcept>

#include "analysis/FisherExact.h"

namespace quillmere {
namespace {

TEST(FisherExactTest, MatchesScipysTwoSidedP) {
  const struct {
    Proportion first, second;
    double p;
  } cases[] = {
      {{0, 30}, {14, 30}, 1.6767384375519427e-05},
      {{14, 30}, {0, 30}, 1.6767384375519427e-05},  // symmetric
      {{3, 10}, {7, 10}, 0.1788954079975752},
      {{12, 40}, {4, 35}, 0.0881740412818722},  // unequal samples
      {{2, 20}, {9, 25}, 0.07909916985356578},
      {{30, 30}, {0, 30}, 1.6911233892144735e-17},  // far in the tail: logs keep its digits
      {{5, 10}, {5, 10}, 1.0},                      // ties with itself: every table counts
      {{0, 5}, {0, 7}, 1.0},                        // one table only
      {{1, 1}, {0, 1}, 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.first.successes << "/" << c.first.trials << " vs "
                                      << c.second.successes << "/" << c.second.trials);
    EXPECT_NEAR(fisherExactP(c.first, c.second), c.p, 1e-9 * c.p);
  }
}

TEST(FisherExactTest, AnEmptySampleTellsNothingAndTooManySuccessesAreRefused) {
  EXPECT_EQ(fisherExactP({0, 0}, {3, 5}), 1.0);
  EXPECT_THROW(fisherExactP({4, 3}, {1, 5}), std::invalid_argument);
}

}  // namespace
}  // namespace quillmere
