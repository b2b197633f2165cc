// Seeds against values computed independently of this code.
#include <gtest/gtest.h>

#include <set>
#include <string_view>
#include <vector>

#include "run/ParameterTable.h"
#include "sweep/plan/SeedDerivation.h"
#include "sweep/plan/SweepFile.h"

namespace quillmere {
namespace {

TEST(SeedDerivationTest, SplitMix64GivesThePublishedSequenceFromZero) {
  EXPECT_EQ(splitMix64(0), 0xE220A8397B1DCDAFULL);
  EXPECT_EQ(splitMix64(0x9E3779B97F4A7C15ULL), 0x6E789E6AA1B965F4ULL);
}

TEST(SeedDerivationTest, SeedsOfRunsAreFixedByBaseSeedPointAndReplicate) {
  const struct {
    std::uint64_t base;
    std::uint64_t pointKey;
    std::int64_t replicate;
    bool common;
    std::int32_t seed;
  } cases[] = {
      {12345, 0, 0, false, 551302712},
      {12345, 0, 1, false, 2115781770},
      {12345, 1, 0, false, 249465263},
      {12345, 5, 19, false, 1585894005},
      {0, 0, 0, false, 1191613828},
      {9223372036854775807ULL, 999999, 999999, false, 995718176},
      {12345, 0, 0, true, 309673410},
      {12345, 7, 0, true, 309673410},  // the same replicate of another point
      {12345, 7, 3, true, 1641460417},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(deriveSeed(c.base, c.pointKey, c.replicate, c.common), c.seed)
        << c.base << " " << c.pointKey << " " << c.replicate;
  }
}

// A point's seeds follow its values, wherever the file puts it.
TEST(SeedDerivationTest, APointKeepsItsSeedsWhenTheSweepAroundItGrows) {
  const SweepPlan small = parseSweepFile(
      "replicates = 2\n[parameters]\nmigration = [0.1, 0.3]\nconformism = 2\n", "a.toml");
  const SweepPlan grown = parseSweepFile(
      "replicates = 3\n[parameters]\nmigration = [0.0, 0.1, 0.2, 0.3]\nconformism = 2\n", "b.toml");
  EXPECT_EQ(small.pointKey(0), grown.pointKey(1));
  EXPECT_EQ(small.pointKey(1), grown.pointKey(3));
  EXPECT_NE(grown.pointKey(0), grown.pointKey(1));
  for (const std::int32_t replicate : {0, 1}) {
    EXPECT_EQ(small.seed(0 * 2 + replicate), grown.seed(1 * 3 + replicate));
    EXPECT_EQ(small.seed(1 * 2 + replicate), grown.seed(3 * 3 + replicate));
  }
}

// The seeds of sweeps already stored: whatever the table gains, these stay.
TEST(SeedDerivationTest, TheSeedsOfStoredSweepsNeverChange) {
  const SweepPlan plan = parseSweepFile(
      "generations = 1\nreplicates = 2\nseed = 7\n[parameters]\ngame = [\"punishment\", "
      "\"property\"]\n"
      "migration = [0.0, 0.25]\nconformism = 3\n",
      "s.toml");
  const std::int32_t seeds[] = {2094499580, 1038105966, 730987250,  625421706,
                                1184762674, 793806614,  1785584167, 775745714};
  ASSERT_EQ(plan.runCount(), std::ssize(seeds));
  for (std::int64_t run = 0; run < plan.runCount(); ++run) {
    EXPECT_EQ(plan.seed(run), seeds[run]) << "run " << run;
  }
}

// The parameters whose values make the keys of every sweep stored so far. A row added to the
// table keeps `keyedAtDefault` false: it enters a point's key only where the point sets it.
TEST(SeedDerivationTest, OnlyTheFirstParametersAreKeyedAtTheirDefaults) {
  std::vector<std::string_view> keyed;
  for (const Parameter& parameter : kParameters) {
    if (parameter.keyedAtDefault) keyed.push_back(parameter.name);
  }
  EXPECT_EQ(keyed, (std::vector<std::string_view>{
                       "game", "competition", "groups", "group-size", "migration", "mutation",
                       "value", "cost", "base-line", "cows", "dead-weight-loss", "ambiguity",
                       "win-constant", "games", "second-order-cost", "conformism", "rounds"}));
}

// Replicate r of base row j runs with one seed in A_j and every A_B^(i)_j, B_j's seed in B_j
// and A_B^(seed)_j; a Morris trajectory keeps one seed. The key is the row of the seed column.
TEST(SeedDerivationTest, DesignsTakeTheirSeedsFromTheirSeedColumn) {
  const std::string parameters =
      "\n[parameters]\nmigration = { min = 0.0, max = 0.3 }\nmutation = { min = 0.05, max = 0.3 "
      "}\n";
  const SweepPlan sobol = parseSweepFile(
      "replicates = 2\nseed = 7\n[design]\nmethod = \"sobol\"\nsamples = 8" + parameters, "s");
  ASSERT_EQ(sobol.points.size(), 40u);  // N (k + 3)
  const std::uint64_t sobolRows[] = {0, 1, 0, 0, 1, 2, 3, 2, 2, 3};
  for (std::int64_t run = 0; run < 20; ++run) {
    EXPECT_EQ(sobol.seed(run), deriveSeed(7, sobolRows[run / 2], run % 2, false)) << run;
  }
  EXPECT_NE(sobol.seed(0), sobol.seed(1));
  const SweepPlan morris = parseSweepFile(
      "replicates = 2\nseed = 7\n[design]\nmethod = \"morris\"\nsamples = 2" + parameters, "s");
  ASSERT_EQ(morris.points.size(), 6u);
  for (std::int64_t run = 0; run < morris.runCount(); ++run) {
    EXPECT_EQ(morris.seed(run), deriveSeed(7, run / 2 / 3, run % 2, false)) << run;
  }
  // Off: seeds from the values, as in a grid, and no seed block.
  const SweepPlan off = parseSweepFile(
      "seed = 7\n[design]\nmethod = \"sobol\"\nsamples = 8\nseed-factor = false" + parameters, "s");
  ASSERT_EQ(off.points.size(), 32u);
  for (std::int32_t point = 0; point < 8; ++point) {
    EXPECT_EQ(off.seed(point), deriveSeed(7, off.pointKey(point), 0, false)) << point;
  }
  EXPECT_NE(off.hash(), sobol.hash());
}

TEST(SeedDerivationTest, SeedsAreValidStartStatesAndDistinctAcrossReplicates) {
  std::set<std::int32_t> seen;
  for (std::int64_t replicate = 0; replicate < 2000; ++replicate) {
    const std::int32_t seed = deriveSeed(1, 3, replicate, false);
    EXPECT_GE(seed, 1);
    EXPECT_LE(seed, 2147483646);
    seen.insert(seed);
  }
  EXPECT_EQ(seen.size(), 2000u);
}

}  // namespace
}  // namespace quillmere
