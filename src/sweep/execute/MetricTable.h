// The one table of a run's metrics. What the recorder keeps of a run, the runs table's
// columns, the summary's rows and the plot's choice of metric are all read from it; a new
// metric is a row here and what the recorder gathers for it in RunTally.
#pragma once

#include <array>
#include <cstddef>
#include <limits>
#include <optional>
#include <string_view>

#include "model/CAgent.h"
#include "sweep/execute/RunTally.h"

namespace quillmere {

enum class MetricKind {
  Mean,               // a mean over the record window's generations
  StandardDeviation,  // a sample standard deviation over the record window's generations
  Proportion,         // a part of a whole: of the population or of the window's generations
  Generation,         // a generation number; absent when what it marks did not happen
};

// The values a metric can take; its statistics over replicates stay inside them.
struct MetricBounds {
  double low;
  double high;
};

inline constexpr double kUnbounded = std::numeric_limits<double>::infinity();
inline constexpr MetricBounds kShareBounds{0.0, 1.0};
inline constexpr MetricBounds kSpreadBounds{0.0, kUnbounded};
inline constexpr MetricBounds kAnyBounds{-kUnbounded, kUnbounded};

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
};

// A run's metrics, in the order of kRunMetrics.
using MetricValues = std::array<MetricValue, kRunMetrics.size()>;

// By name, with '-' standing for '_' as in option names; nothing for a name no metric has.
const RunMetric* findMetric(std::string_view name);
// The metric's place in kRunMetrics and in MetricValues.
std::size_t metricIndex(const RunMetric& metric);

}  // namespace quillmere
