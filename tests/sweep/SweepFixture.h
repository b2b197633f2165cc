// A small sweep database written through the store, with numbers chosen so that the plots'
// cells, means and bands are known exactly.
#pragma once

#include <charconv>
#include <cstdio>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "sweep/plan/SweepFile.h"
#include "sweep/store/ResultStore.h"

namespace quillmere::testing {

// Points: every migration with every conformism, migration outermost; run = point *
// replicates + replicate. A finished run r of point p, replicate k has
//   punisher_share_mean = 0.1 p + 0.02 k,  finals G 0.2, S 0.3 - 0.1 k, P 0.5 + 0.1 k,
//   warmup_end = 0 (a steady state from the start),
//   series at generations 0, 10, 20 (index i): P = 0.2 + 0.2 k + 0.01 i, S = 0.3, G = rest.
struct SweepShape {
  std::vector<double> migrations;
  std::vector<double> conformisms;
  int replicates = 2;
  std::set<int> failedRuns;
  std::set<int> missingRuns;
  int seriesGenerations = 3;  // recorded every 10 generations
};

inline void setMetric(RunResult& result, std::string_view name, double value) {
  const RunMetric* metric = findMetric(name);
  if (!metric) throw std::logic_error("no metric " + std::string(name));
  result.metrics[metricIndex(*metric)] = value;
}

// A TOML array of the numbers.
inline std::string tomlArray(const std::vector<double>& values) {
  std::string text = "[";
  for (const double value : values) {
    char number[32];
    char* end = std::to_chars(number, number + sizeof number, value).ptr;
    if (text.size() > 1) text += ", ";
    text.append(number, end);
  }
  return text + "]";
}

inline RunResult finishedRun(const RunIdentity& id, int seriesGenerations) {
  RunResult result;
  const int p = id.point;
  const int k = id.replicate;
  for (const auto& [name, value] : std::initializer_list<std::pair<const char*, double>>{
           {"grabber_share_mean", 0.2},
           {"grabber_share_sd", 0.01},
           {"sharer_share_mean", 0.3},
           {"sharer_share_sd", 0.01},
           {"punisher_share_mean", 0.1 * p + 0.02 * k},
           {"punisher_share_sd", 0.01},
           {"payoff_mean", 1.0},
           {"payoff_sd", 0.1},
           {"grabber_top_share", 0},
           {"sharer_top_share", 0},
           {"punisher_top_share", 1},
           {"grabber_final", 0.2},
           {"sharer_final", 0.3 - 0.1 * k},
           {"punisher_final", 0.5 + 0.1 * k},
           {"warmup_end", 0}}) {
    setMetric(result, name, value);
  }
  for (int i = 0; i < seriesGenerations; ++i) {
    const double punisher = 0.2 + 0.2 * k + 0.01 * i;
    result.series.push_back({10 * i, 1 - 0.3 - punisher, 0.3, punisher, 1.0});
  }
  return result;
}

// Gives the result its run's place in the plan and its seed.
inline void place(RunResult& result, const SweepPlan& plan, std::int64_t run) {
  const RunIdentity id = plan.identity(run);
  result.run = run;
  result.point = id.point;
  result.replicate = id.replicate;
  result.seed = plan.seed(run);
}

inline RunResult finishedRun(const SweepPlan& plan, std::int64_t run, int seriesGenerations) {
  RunResult result = finishedRun(plan.identity(run), seriesGenerations);
  place(result, plan, run);
  return result;
}

inline void writeSweep(const std::string& path, const SweepShape& shape) {
  for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path + suffix).c_str());
  const SweepPlan plan =
      parseSweepFile("generations = 20\nreplicates = " + std::to_string(shape.replicates) +
                         "\n[parameters]\nmigration = " + tomlArray(shape.migrations) +
                         "\nconformism = " + tomlArray(shape.conformisms) + "\n",
                     "fixture.toml");
  ResultStore store = ResultStore::openForRun(path, plan);
  for (std::int64_t run = 0; run < plan.runCount(); ++run) {
    if (shape.missingRuns.count(static_cast<int>(run))) continue;
    RunResult result;
    if (shape.failedRuns.count(static_cast<int>(run))) {
      result.failed = true;
      result.message = "stopped";
      place(result, plan, run);
    } else {
      result = finishedRun(plan, run, shape.seriesGenerations);
    }
    store.write(result);
  }
}

}  // namespace quillmere::testing
