// The sweep runner: runs per second on one and on two threads, and what storing and
// scheduling a run cost beside the run itself.
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <vector>

#include "analysis/MserFive.h"

#include "sweep/schedule/LocalScheduler.h"
#include "sweep/store/ResultStore.h"
#include "sweep/execute/RunExecutor.h"
#include "sweep/plan/SweepFile.h"

namespace quillmere::bench {
namespace {

namespace fs = std::filesystem;

// Default-size runs of 2000 generations, series every 10 generations, groups at the end.
constexpr std::int64_t kRuns = 16;
const SweepPlan& plan() {
  static const SweepPlan plan =
      parseSweepFile("generations = 2000\nreplicates = 16\nseed = 1\n", "bench.toml");
  return plan;
}

std::string freshDatabase() {
  const fs::path path = fs::temp_directory_path() / "quillmere-sweep-bench.sqlite";
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path.string() + suffix);
  return path.string();
}

std::vector<std::int64_t> allRuns() {
  std::vector<std::int64_t> runs(kRuns);
  for (std::int64_t r = 0; r < kRuns; ++r) runs[static_cast<std::size_t>(r)] = r;
  return runs;
}

// The whole sweep as `quillmere-sweep run` does it: threads, queue, one writer, the database.
void Sweep(benchmark::State& state) {
  const int jobs = static_cast<int>(state.range(0));
  const std::atomic<bool> stop{false};
  const RunExecutor executor(plan(), stop);
  for (auto _ : state) {
    state.PauseTiming();
    ResultStore store = ResultStore::openForRun(freshDatabase(), plan());
    state.ResumeTiming();
    LocalScheduler(jobs).schedule(
        allRuns(), [&](std::int64_t run) { return executor(run); },
        [&](RunResult&& result) { store.write(result); }, stop);
  }
  state.counters["runs_per_s"] =
      benchmark::Counter(static_cast<double>(kRuns), benchmark::Counter::kIsIterationInvariantRate);
}
// The CPU column is the whole process's: equal per sweep at both widths when the threads
// cost nothing beyond their runs, as a busy machine's wall-clock time cannot show.
BENCHMARK(Sweep)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// One run alone, the work the overhead is measured against.
void OneRun(benchmark::State& state) {
  const std::atomic<bool> stop{false};
  const RunExecutor executor(plan(), stop);
  std::int64_t run = 0;
  for (auto _ : state) benchmark::DoNotOptimize(executor(run++ % kRuns));
}
BENCHMARK(OneRun)->Unit(benchmark::kMillisecond);

// What the warm-up's end adds to a run: MSER-5 fed every generation's three shares of a
// 2000-generation run, then its truncation point found, as the recorder does; beside OneRun.
void WarmUpEnd(benchmark::State& state) {
  constexpr int kGenerations = 2000;
  std::vector<std::array<double, 3>> shares(kGenerations);
  for (int g = 0; g < kGenerations; ++g) {
    const double settled = 0.6 - 0.5 / (1.0 + g / 50.0) + 0.01 * ((g * 7919) % 13 - 6);
    shares[static_cast<std::size_t>(g)] = {settled, 0.9 - settled, 0.1};
  }
  for (auto _ : state) {
    std::array<MserFive, 3> warmUp;
    for (const std::array<double, 3>& generation : shares) {
      for (std::size_t s = 0; s < 3; ++s) warmUp[s].add(generation[s]);
    }
    for (const MserFive& series : warmUp) benchmark::DoNotOptimize(series.truncation());
  }
}
BENCHMARK(WarmUpEnd)->Unit(benchmark::kMicrosecond);

// Storing a finished run: its row, 200 series rows and 25 group rows in one transaction.
void StoreRun(benchmark::State& state) {
  const std::atomic<bool> stop{false};
  const RunResult result = *RunExecutor(plan(), stop)(0);
  ResultStore store = ResultStore::openForRun(freshDatabase(), plan());
  for (auto _ : state) store.write(result);
}
BENCHMARK(StoreRun)->Unit(benchmark::kMicrosecond);

// Scheduling a run on one thread with nothing to compute: a copy of a result through the
// queue to the writer.
void ScheduleRun(benchmark::State& state) {
  const std::atomic<bool> stop{false};
  const RunResult result = *RunExecutor(plan(), stop)(0);
  const std::vector<std::int64_t> runs = allRuns();
  for (auto _ : state) {
    LocalScheduler(1).schedule(
        runs, [&](std::int64_t) { return std::optional(result); },
        [](RunResult&& r) { benchmark::DoNotOptimize(r); }, stop);
  }
  state.SetItemsProcessed(state.iterations() * kRuns);
}
BENCHMARK(ScheduleRun)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quillmere::bench

BENCHMARK_MAIN();
