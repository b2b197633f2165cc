// A result's bytes read back to the same result; damaged bytes are refused.
#include <gtest/gtest.h>

#include <stdexcept>

#include "sweep/execute/RunResult.h"

namespace quillmere {
namespace {

// A filled-in result is encoded and decoded, and must come back equal; the same bytes cut short or
// lengthened must throw. The sample's run number does not fit in 32 bits, and its metrics differ
// from one another, so a narrowed or misplaced field would show.
RunResult sample() {
  RunResult result;
  result.run = 123456789012;
  result.point = 7;
  result.replicate = 3;
  result.seed = 2147483646;
  result.message = "a, \"message\"";
  result.seconds = 0.25;
  result.host = "node-1";
  for (std::size_t m = 0; m < result.metrics.size(); ++m) result.metrics[m] = 0.1 * m;
  result.metrics[metricIndex(*findMetric("payoff_sd"))].reset();  // a run without a value
  result.series = {{0, 0.1, 0.2, 0.7, 1.5}, {10, 0.3, 0.3, 0.4, -0.25}};
  result.groups = {{9, 24, 0.5, 0.25, 0.25, 3.75}};
  return result;
}

TEST(RunResultTest, EncodedResultsDecodeToTheSameResult) {
  const RunResult result = sample();
  const RunResult decoded = decodeRunResult(encode(result));
  EXPECT_EQ(decoded, result);
  EXPECT_FALSE(decoded.metrics[metricIndex(*findMetric("payoff_sd"))].has_value());
  // A value of zero stays a value, distinct from the missing one above.
  EXPECT_EQ(decoded.metrics[0], 0.0);
  RunResult failed;
  failed.failed = true;
  failed.message = "bad";
  EXPECT_EQ(decodeRunResult(encode(failed)), failed);
}

TEST(RunResultTest, CutOrLengthenedBytesAreRefused) {
  const std::string bytes = encode(sample());
  // Nothing at all, a cut near the start, and a single byte short.
  for (const std::size_t length : {std::size_t{0}, std::size_t{10}, bytes.size() - 1}) {
    EXPECT_THROW(decodeRunResult(bytes.substr(0, length)), std::runtime_error) << length;
  }
  EXPECT_THROW(decodeRunResult(bytes + "x"), std::runtime_error);
}

}  // namespace
}  // namespace quillmere
