// MSER-5 on series whose warm-up is known by construction. The noise is a sine of a period
// that no batch of 5 matches, so every value is known and the test cannot change by chance.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

#include "analysis/MserFive.h"

namespace quillmere {
namespace {

double noise(int i) { return 0.05 * std::sin(1.7 * i); }

TEST(MserFiveTest, FindsTheKnownEndOfTheWarmUp) {
  const struct {
    const char* name;
    int length;
    std::function<double(int)> value;
    std::optional<std::int64_t> warmUp;
  } cases[] = {
      {"a ramp over 100 values, then noise", 1000,
       [](int i) { return i < 100 ? i / 100.0 : 1 + noise(i); }, 100},
      {"noise from the start", 1000, [](int i) { return 0.5 + noise(i); }, 0},
      {"a step at 200 with noise", 1000, [](int i) { return (i < 200 ? 0.2 : 0.8) + noise(i); },
       200},
      // Constant after the step: the tail's statistic is 0 exactly, and the first d of the tie.
      {"a clean step at 200", 1000, [](int i) { return i < 200 ? 0.2 : 0.8; }, 200},
      {"a strategy gone from the start", 1000, [](int) { return 0.0; }, 0},
      // Still moving at the end: the minimum sits at the bound m/2.
      {"a trend to the end", 1000, [](int i) { return i / 1000.0; }, std::nullopt},
      {"one whole batch", 9, [](int i) { return i; }, std::nullopt},
      // The unfinished batch (values 10, 11) is left out: two equal batches.
      {"two batches and a part", 12, [](int i) { return i < 10 ? 1.0 : 7.0; }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MserFive mser;
    for (int i = 0; i < c.length; ++i) mser.add(c.value(i));
    EXPECT_EQ(mser.truncation(), c.warmUp);
  }
}

}  // namespace
}  // namespace quillmere
