// A series panel's runs gathered generation by generation into the line and bands it draws:
// the mean with its t band, the quantiles, or the runs themselves.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "analysis/RunningMoments.h"
#include "charts/plots/SeriesPlot.h"

namespace quillmere {

// One strategy's shares at one generation of a panel, over its runs.
struct ShareGathering {
  RunningMoments moments;
  std::vector<double> values;  // kept for quantiles only
};

using GenerationShares = std::array<ShareGathering, 3>;  // by Strategy

void gather(GenerationShares& at, const std::array<double, 3>& shares, bool keepValues);

// Student's t(0.975, n - 1) by the number of runs n.
using StudentQuantiles = std::map<std::size_t, double>;

// The mean of a share and its 95 % band cut at 0 and 1, as every mean's interval, with
// Student's t found once per number of runs: all generations of a panel have the same.
void appendMeanBand(StrategySeries& series, const RunningMoments& moments, StudentQuantiles& t);
// The median between the 5-95 % and 25-75 % bands.
void appendQuantiles(StrategySeries& series, std::vector<double>& values);
// Adds a run's shares at a generation to its line among the panel's runs, while the panel
// has fewer than kMaxRunLines.
void appendRunShares(std::vector<SeriesRun>& runs, std::map<std::int64_t, std::size_t>& index,
                     std::int64_t run, int generation, const std::array<double, 3>& shares);

}  // namespace quillmere
