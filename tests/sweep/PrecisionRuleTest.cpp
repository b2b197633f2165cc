// The rule that adds replicates to a point until its interval is narrow enough: how far a
// round goes, where a point stands on hand-made replicates, and the targets it refuses.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "sweep/execute/PrecisionRule.h"

namespace quillmere {
namespace {

constexpr double kZSquared = 1.959963984540054 * 1.959963984540054;

// The upper Wilson bound of 0 of n, the wider side of its interval.
double wilsonOfNone(int n) { return kZSquared / (n + kZSquared); }

PrecisionTarget targetOf(const char* metric, double halfWidth, std::int32_t cap) {
  return PrecisionTarget{findMetric(metric), halfWidth, cap};
}

// Replicates 0 .. values.size()-1, done with these values, then `notDone` more.
std::vector<ReplicateDone> replicates(const std::vector<double>& values, std::size_t notDone) {
  std::vector<ReplicateDone> all;
  for (const double value : values) all.push_back({true, value});
  all.resize(values.size() + notDone);
  return all;
}

TEST(PrecisionRuleTest, ARoundAimsAtTheTargetWithoutMoreThanDoubling) {
  const PrecisionTarget target = targetOf("sharer_leads", 0.1, 15);
  const struct {
    std::int32_t n;
    std::optional<double> halfWidth;
    std::int32_t next;
  } cases[] = {
      {10, 0.105, 12},       // 10 * 1.1025 = 11.025
      {10, 0.1001, 11},      // just wider: one more
      {4, 0.2, 8},           // 16 asked, 8 at most
      {10, 0.2, 15},         // 20, but the cap is 15
      {4, std::nullopt, 8},  // no interval yet: double
      {14, 0.5, 15},         // the cap
  };
  for (const auto& c : cases) {
    EXPECT_EQ(nextReplicates(c.n, c.halfWidth, target), c.next)
        << c.n << " " << c.halfWidth.value_or(-1);
  }
}

TEST(PrecisionRuleTest, APointStandsWhereItsDoneReplicatesPutIt) {
  using enum PointProgress::State;
  // Indicators all 0: the Wilson interval of 0 of n is [0, z^2 / (n + z^2)].
  const std::vector<double> none(20, 0.0);
  const struct {
    const char* name;
    PrecisionTarget target;
    std::vector<ReplicateDone> replicates;
    PointProgress::State state;
    std::int32_t count;
    std::optional<double> halfWidth;
  } cases[] = {
      {"within from the start", targetOf("sharer_leads", 0.5, 20), replicates(none, 0), Within, 4,
       wilsonOfNone(4)},
      // 4 -> 8 (asked 11, at most double) -> 10 (asked 9.4): 0.2776 is within 0.3.
      {"within after two rounds", targetOf("sharer_leads", 0.3, 20), replicates(none, 0), Within,
       10, wilsonOfNone(10)},
      {"a replicate asked for not done", targetOf("sharer_leads", 0.3, 20),
       replicates(std::vector<double>(9, 0.0), 11), Waiting, 10, wilsonOfNone(8)},
      {"stopped at the cap", targetOf("sharer_leads", 0.3, 7), replicates(none, 0), AtCap, 7,
       wilsonOfNone(7)},
      // Mean 0.3, sd 0.11547 of four: t(0.975, 3) * sd / 2 = 0.18374.
      {"a mean within", targetOf("punisher_share_mean", 0.2, 20),
       replicates({0.2, 0.4, 0.2, 0.4}, 16), Within, 4, 3.182446305284263 * 0.1154700538379252 / 2},
      {"a mean that asks for twice as many", targetOf("punisher_share_mean", 0.1, 20),
       replicates({0.2, 0.4, 0.2, 0.4}, 16), Waiting, 8,
       3.182446305284263 * 0.1154700538379252 / 2},
      // Replicates beyond those asked for do not change the decision.
      {"runs beyond the round ignored", targetOf("sharer_leads", 0.5, 20),
       replicates({0, 0, 0, 0, 1, 1, 1, 1}, 0), Within, 4, wilsonOfNone(4)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PointProgress progress = pointProgress(c.target, 4, c.replicates);
    EXPECT_EQ(progress.state, c.state);
    EXPECT_EQ(progress.replicates, c.count);
    ASSERT_TRUE(progress.halfWidth);
    EXPECT_NEAR(*progress.halfWidth, *c.halfWidth, 1e-12);
  }
}

TEST(PrecisionRuleTest, ATargetNamesAMetricWithAnIntervalAndAPositiveHalfWidth) {
  const PrecisionTarget target = PrecisionTarget::parse("punisher-leads=0.05", 60);
  EXPECT_EQ(target.metric->name, "punisher_leads");
  EXPECT_EQ(target.halfWidth, 0.05);
  EXPECT_EQ(target.maxReplicates, 60);
  const struct {
    const char* text;
    const char* problem;
  } refused[] = {
      {"punisher_leads", "'punisher_leads' is not METRIC=HALF_WIDTH, e.g. punisher_leads=0.05"},
      {"warmup_end=5",
       "warmup_end is a generation, summed up by its quartiles, which have no half-width: give "
       "a mean or a share of runs"},
      {"punisher_leads=0", "the half-width '0' is not a positive number"},
      {"punisher_leads=-0.1", "the half-width '-0.1' is not a positive number"},
      {"punisher_leads=0.1x", "the half-width '0.1x' is not a positive number"},
      {"punisher_leads=nan", "the half-width 'nan' is not a positive number"},
      {"punisher_leads=inf", "the half-width 'inf' is not a positive number"},
      {"punisher_leads=", "the half-width '' is not a positive number"},
  };
  for (const auto& c : refused) {
    try {
      PrecisionTarget::parse(c.text, 60);
      ADD_FAILURE() << c.text << " was taken";
    } catch (const std::invalid_argument& error) {
      EXPECT_EQ(std::string(error.what()), c.problem) << c.text;
    }
  }
  EXPECT_THROW(PrecisionTarget::parse("leads=0.1", 60), std::invalid_argument);
}

}  // namespace
}  // namespace quillmere
