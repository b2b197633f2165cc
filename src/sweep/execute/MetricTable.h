// The one table of a run's metrics. What the recorder keeps of a run, the runs table's
// columns, the summary's rows and the plot's choice of metric are all read from it; a new
// metric is a row here and what the recorder gathers for it in RunTally.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/Bounds.h"
#include "analysis/MetricKind.h"
#include "model/CAgent.h"
#include "sweep/execute/RunTally.h"

namespace quillmere {

// The values a metric can take; its statistics over replicates stay inside them.
using MetricBounds = Bounds;

inline constexpr double kUnbounded = std::numeric_limits<double>::infinity();
inline constexpr MetricBounds kShareBounds{0.0, 1.0};
inline constexpr MetricBounds kSpreadBounds{0.0, kUnbounded};
inline constexpr MetricBounds kAnyBounds{-kUnbounded, kUnbounded};
inline constexpr MetricBounds kGenerationBounds{0.0, kUnbounded};

// One run's value of a metric; nothing when the run has none. The database keeps nothing
// as NULL, and SQLite keeps a NaN as NULL too, so a NaN reads back as nothing.
using MetricValue = std::optional<double>;

struct RunMetric {
  std::string_view name;  // the runs table's column, the summary's and the plot's name
  std::string_view meaning;
  MetricKind kind;
  MetricBounds bounds;
  MetricValue (*value)(const RunTally&);
};

// Each metric's value from what the recorder gathered.
namespace metric_value {

template <Strategy s>
MetricValue shareMean(const RunTally& tally) {
  return tally.share[s].mean;
}
template <Strategy s>
MetricValue shareSd(const RunTally& tally) {
  return tally.share[s].sd();
}
inline MetricValue payoffMean(const RunTally& tally) { return tally.payoff.mean; }
inline MetricValue payoffSd(const RunTally& tally) { return tally.payoff.sd(); }
template <Strategy s>
MetricValue topShare(const RunTally& tally) {
  const auto window = static_cast<double>(tally.windowGenerations());
  return window > 0 ? static_cast<double>(tally.generationsLed[s]) / window : 0.0;
}
template <Strategy s>
MetricValue finalShare(const RunTally& tally) {
  return tally.finalShare[s];
}
template <Strategy s>
MetricValue isLeader(const RunTally& tally) {
  return tally.windowLeader() == s ? 1.0 : 0.0;
}
inline MetricValue generationValue(const std::optional<std::int32_t>& generation) {
  return generation ? MetricValue(*generation) : std::nullopt;
}
template <Strategy s>
MetricValue settled(const RunTally& tally) {
  return generationValue(tally.leadingSince[s]);
}
template <Strategy s>
MetricValue firstMajority(const RunTally& tally) {
  return generationValue(tally.firstMajority[s]);
}
inline MetricValue warmUpEnd(const RunTally& tally) {
  const std::optional<std::int64_t> end = tally.warmUpEnd();
  return end ? MetricValue(static_cast<double>(*end)) : std::nullopt;
}
template <Strategy s>
MetricValue groupSpread(const RunTally& tally) {
  const auto window = static_cast<double>(tally.windowGenerations());
  return window > 0 ? tally.groupSpreadSum[s] / window : 0.0;
}
template <Strategy s>
MetricValue majorityGroups(const RunTally& tally) {
  return tally.finalMajorityGroups[s];
}

}  // namespace metric_value

// In the order of the runs table's columns.
inline constexpr std::array kRunMetrics{
    RunMetric{"grabber_share_mean", "mean Grabber share over the window", MetricKind::Mean,
              kShareBounds, metric_value::shareMean<Grabber>},
    RunMetric{"grabber_share_sd", "standard deviation of the Grabber share over the window",
              MetricKind::StandardDeviation, kSpreadBounds, metric_value::shareSd<Grabber>},
    RunMetric{"sharer_share_mean", "mean Sharer share over the window", MetricKind::Mean,
              kShareBounds, metric_value::shareMean<Sharer>},
    RunMetric{"sharer_share_sd", "standard deviation of the Sharer share over the window",
              MetricKind::StandardDeviation, kSpreadBounds, metric_value::shareSd<Sharer>},
    RunMetric{"punisher_share_mean", "mean Punisher share over the window", MetricKind::Mean,
              kShareBounds, metric_value::shareMean<Punisher>},
    RunMetric{"punisher_share_sd", "standard deviation of the Punisher share over the window",
              MetricKind::StandardDeviation, kSpreadBounds, metric_value::shareSd<Punisher>},
    RunMetric{"payoff_mean", "mean payoff per game over the window", MetricKind::Mean, kAnyBounds,
              metric_value::payoffMean},
    RunMetric{"payoff_sd", "standard deviation of the payoff per game over the window",
              MetricKind::StandardDeviation, kSpreadBounds, metric_value::payoffSd},
    RunMetric{"grabber_top_share", "share of the window's generations Grabbers led",
              MetricKind::Proportion, kShareBounds, metric_value::topShare<Grabber>},
    RunMetric{"sharer_top_share", "share of the window's generations Sharers led",
              MetricKind::Proportion, kShareBounds, metric_value::topShare<Sharer>},
    RunMetric{"punisher_top_share", "share of the window's generations Punishers led",
              MetricKind::Proportion, kShareBounds, metric_value::topShare<Punisher>},
    RunMetric{"grabber_final", "Grabber share after the last generation", MetricKind::Proportion,
              kShareBounds, metric_value::finalShare<Grabber>},
    RunMetric{"sharer_final", "Sharer share after the last generation", MetricKind::Proportion,
              kShareBounds, metric_value::finalShare<Sharer>},
    RunMetric{"punisher_final", "Punisher share after the last generation", MetricKind::Proportion,
              kShareBounds, metric_value::finalShare<Punisher>},
    RunMetric{"grabber_leads", "1 when Grabbers have the highest mean share over the window",
              MetricKind::Indicator, kShareBounds, metric_value::isLeader<Grabber>},
    RunMetric{"sharer_leads", "1 when Sharers have the highest mean share over the window",
              MetricKind::Indicator, kShareBounds, metric_value::isLeader<Sharer>},
    RunMetric{"punisher_leads", "1 when Punishers have the highest mean share over the window",
              MetricKind::Indicator, kShareBounds, metric_value::isLeader<Punisher>},
    RunMetric{"grabber_settled", "generation from which Grabbers lead to the end",
              MetricKind::Generation, kGenerationBounds, metric_value::settled<Grabber>},
    RunMetric{"sharer_settled", "generation from which Sharers lead to the end",
              MetricKind::Generation, kGenerationBounds, metric_value::settled<Sharer>},
    RunMetric{"punisher_settled", "generation from which Punishers lead to the end",
              MetricKind::Generation, kGenerationBounds, metric_value::settled<Punisher>},
    RunMetric{"grabber_first_majority", "first generation with more than half Grabbers",
              MetricKind::Generation, kGenerationBounds, metric_value::firstMajority<Grabber>},
    RunMetric{"sharer_first_majority", "first generation with more than half Sharers",
              MetricKind::Generation, kGenerationBounds, metric_value::firstMajority<Sharer>},
    RunMetric{"punisher_first_majority", "first generation with more than half Punishers",
              MetricKind::Generation, kGenerationBounds, metric_value::firstMajority<Punisher>},
    RunMetric{"grabber_group_sd", "spread of the Grabber share across groups, window mean",
              MetricKind::StandardDeviation, kSpreadBounds, metric_value::groupSpread<Grabber>},
    RunMetric{"sharer_group_sd", "spread of the Sharer share across groups, window mean",
              MetricKind::StandardDeviation, kSpreadBounds, metric_value::groupSpread<Sharer>},
    RunMetric{"punisher_group_sd", "spread of the Punisher share across groups, window mean",
              MetricKind::StandardDeviation, kSpreadBounds, metric_value::groupSpread<Punisher>},
    RunMetric{"grabber_majority_groups", "share of groups more than half Grabbers at the end",
              MetricKind::Proportion, kShareBounds, metric_value::majorityGroups<Grabber>},
    RunMetric{"sharer_majority_groups", "share of groups more than half Sharers at the end",
              MetricKind::Proportion, kShareBounds, metric_value::majorityGroups<Sharer>},
    RunMetric{"punisher_majority_groups", "share of groups more than half Punishers at the end",
              MetricKind::Proportion, kShareBounds, metric_value::majorityGroups<Punisher>},
    RunMetric{"warmup_end",
              "generation where the shares' warm-up ends (MSER-5), the latest of the three; "
              "none without a steady state",
              MetricKind::Generation, kGenerationBounds, metric_value::warmUpEnd},
};

// A run's metrics, in the order of kRunMetrics.
using MetricValues = std::array<MetricValue, kRunMetrics.size()>;

// By name, with '-' standing for '_' as in option names; nothing for a name no metric has.
const RunMetric* findMetric(std::string_view name);
// "unknown metric 'NAME' (one of ...)", listing every metric: the one wording of every
// program and binding that takes a metric's name.
std::string unknownMetric(std::string_view name);
// The metric's place in kRunMetrics and in MetricValues.
std::size_t metricIndex(const RunMetric& metric);
// What a figure calls the metric: its meaning, or its column where it has none. A figure shows
// an indicator as the share of runs it holds for: "1 when Sharers lead" is drawn as "share of
// runs in which Sharers lead".
std::string metricWords(const RunMetric& metric);

}  // namespace quillmere
