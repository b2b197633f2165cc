// The chart writers per generation, on the recording canvas and on the Qt image canvas.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "charts/canvas/RecordingCanvas.h"
#include "charts/live/AveragePayoffChart.h"
#include "charts/live/GroupBarChart.h"
#include "charts/live/SimplexChart.h"
#include "charts/live/StrategyTimeSeries.h"
#include "model/PopulationStatistics.h"
#include "ui/image/QtImageCanvas.h"

namespace quillmere::bench {
namespace {

// A population after 100 generations, so the charts draw ordinary mixes.
const GroupArray& population() {
  // Built on the first call and shared by every later one, so all the chart benchmarks draw the
  // same groups and their timings compare.
  static const GroupArray groups = [] {
    Random rng;
    Simulation simulation(defaultRun(), rng);
    for (std::int32_t g = 0; g < 100; ++g)
      simulation.advance(g, fixedMode(GameMode::Punishment), rng);
    // The lambda returns by value, so the groups outlive the simulation, which is local to it.
    return simulation.groups();
  }();
  return groups;
}

template <typename Canvas>
void Simplex(benchmark::State& state) {
  // Constructed once, outside the timed loop; each iteration draws onto the same canvas.
  Canvas canvas(227, 227);
  for (auto _ : state) {
    drawSimplex(canvas, population(), 25);
    // Cleared in every iteration so that recorded calls don't pile up over the run. The constexpr
    // test drops the call for other canvases, which then need no clearCalls.
    if constexpr (std::is_same_v<Canvas, RecordingCanvas>) canvas.clearCalls();
  }
}

template <typename Canvas>
void GroupBars(benchmark::State& state) {
  Canvas canvas(227, 227);
  for (auto _ : state) {
    drawGroupBars(canvas, population(), 25);
    if constexpr (std::is_same_v<Canvas, RecordingCanvas>) canvas.clearCalls();
  }
}

template <typename Canvas>
void StrategySeries(benchmark::State& state) {
  Canvas canvas(681, 217);
  StrategyTimeSeries chart;
  // Summed before the loop, so only the drawing is timed here.
  const StrategySums sums = strategySums(population(), 25);
  std::int32_t generation = 0;
  for (auto _ : state) {
    // The generation runs from 0 to 9999 and then starts again: iteration 10,001 draws generation
    // 0 on the same chart object.
    chart.draw(canvas, sums, 25, generation++ % 10000);
    if constexpr (std::is_same_v<Canvas, RecordingCanvas>) canvas.clearCalls();
  }
}

template <typename Canvas>
void AveragePayoff(benchmark::State& state) {
  Canvas canvas(681, 217);
  AveragePayoffChart chart;
  std::int32_t generation = 0;
  for (auto _ : state) {
    // Takes the groups themselves rather than prepared sums, so any work on them inside draw is
    // timed too.
    chart.draw(canvas, population(), 25, generation++ % 10000, 5);
    if constexpr (std::is_same_v<Canvas, RecordingCanvas>) canvas.clearCalls();
  }
}

BENCHMARK_TEMPLATE(Simplex, RecordingCanvas);
BENCHMARK_TEMPLATE(Simplex, QtImageCanvas);
BENCHMARK_TEMPLATE(GroupBars, RecordingCanvas);
BENCHMARK_TEMPLATE(GroupBars, QtImageCanvas);
BENCHMARK_TEMPLATE(StrategySeries, RecordingCanvas);
BENCHMARK_TEMPLATE(StrategySeries, QtImageCanvas);
BENCHMARK_TEMPLATE(AveragePayoff, RecordingCanvas);
BENCHMARK_TEMPLATE(AveragePayoff, QtImageCanvas);

}  // namespace
}  // namespace quillmere::bench

BENCHMARK_MAIN();
