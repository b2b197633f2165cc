/*
 * Turns the shares of many runs into the points a series panel draws, one generation at a time.
 * Shares are first gathered per strategy, then each append call adds one point to the centre and
 * to each band, so these vectors stay the same length. A series must be fed by one kind of append
 * throughout, in the order of the generations.
 */
#include "sweep/report/SeriesBands.h"

#include <algorithm>

#include "analysis/Intervals.h"
#include "analysis/SampleSummary.h"
#include "analysis/StudentT.h"
#include "sweep/execute/MetricTable.h"

namespace quillmere {

void gather(GenerationShares& at, const std::array<double, 3>& shares, bool keepValues) {
  for (std::size_t s = 0; s < 3; ++s) {
    at[s].moments.add(shares[s]);
    if (keepValues) at[s].values.push_back(shares[s]);
  }
}

void appendMeanBand(StrategySeries& series, const RunningMoments& moments, StudentQuantiles& t) {
  const double mean = moments.mean();
  const std::size_t n = moments.count();
  std::optional<Interval> interval;
  if (n >= 2) {
    // The entry is made with a placeholder and filled only when new, so the quantile is computed
    // once per n. With 5 runs it is looked up under 5 and computed for 4 degrees of freedom.
    const auto [quantile, added] = t.try_emplace(n, 0.0);
    if (added) quantile->second = studentTQuantile(0.975, static_cast<double>(n - 1));
    interval = meanInterval(moments, quantile->second, kShareBounds);
  }
  series.centre.push_back(mean);
  series.bands.resize(1);
  // A single run gives no interval, so the band closes onto the mean and still gets its point.
  series.bands[0].low.push_back(interval ? interval->low : mean);
  series.bands[0].high.push_back(interval ? interval->high : mean);
}

void appendQuantiles(StrategySeries& series, std::vector<double>& values) {
  // Sorts the caller's vector in place; its order of arrival is lost.
  std::sort(values.begin(), values.end());
  series.centre.push_back(quantile(values, 0.5));
  series.bands.resize(2);
  series.bands[0].low.push_back(quantile(values, 0.05));
  series.bands[0].high.push_back(quantile(values, 0.95));
  series.bands[1].low.push_back(quantile(values, 0.25));
  series.bands[1].high.push_back(quantile(values, 0.75));
}

void appendRunShares(std::vector<SeriesRun>& runs, std::map<std::int64_t, std::size_t>& index,
                     std::int64_t run, int generation, const std::array<double, 3>& shares) {
  auto place = index.find(run);
  if (place == index.end()) {
    // Only a run without a line is turned away here; those that have one go on growing when the
    // panel is full.
    if (static_cast<int>(runs.size()) == kMaxRunLines) return;
    // The index is taken before the line is added, so it is the new line's position.
    place = index.emplace(run, runs.size()).first;
    runs.emplace_back();
  }
  SeriesRun& line = runs[place->second];
  line.generations.push_back(generation);
  for (std::size_t s = 0; s < 3; ++s) line.shares[s].push_back(shares[s]);
}

}  // namespace quillmere
