// The coordinator's capacity: what rank 0 does for each result a rank sends, without any
// simulation - decode the bytes and commit the run with its series and groups. Results per
// second here bound the ranks one coordinator keeps busy.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "sweep/store/ResultStore.h"
#include "sweep/execute/RunResult.h"
#include "sweep/plan/SweepFile.h"

namespace quillmere::bench {
namespace {

// A sweep of 10^6 runs, so that every result is a new run as in a real sweep.
constexpr const char* kSweep = R"(generations = 2000
replicates = 10000
[parameters]
conformism = { from = 1, to = 100, step = 1 }
)";

// A default run's result (25 groups, 2,000 generations) with a series row every
// `seriesEvery` generations and every group's row every `groupsEvery`; 0 records none.
RunResult resultOf(std::int32_t seriesEvery, std::int32_t groupsEvery) {
  RunResult result;
  result.seed = 123456789;
  result.host = "node-0017";
  result.seconds = 0.5;
  for (std::size_t m = 0; m < result.metrics.size(); ++m) result.metrics[m] = 0.1 * m + 1e-7;
  for (std::int32_t g = 0; seriesEvery > 0 && g <= 2000; g += seriesEvery) {
    result.series.push_back({g, 0.1 + g * 1e-5, 0.7 - g * 1e-5, 0.2, 0.93 + g * 1e-6});
  }
  for (std::int32_t g = groupsEvery; groupsEvery > 0 && g <= 2000; g += groupsEvery) {
    for (std::int32_t group = 0; group < 25; ++group) {
      result.groups.push_back({g, group, 0.1 + group * 1e-3, 0.6, 0.3 - group * 1e-3, 0.9});
    }
  }
  return result;
}

void CoordinatorCommit(benchmark::State& state) {
  const auto path = std::filesystem::temp_directory_path() / "quillmere-coordinator-bench.sqlite";
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix);
  const SweepPlan plan = parseSweepFile(kSweep, "bench.toml");
  std::int64_t run = 0;
  RunResult result = resultOf(static_cast<std::int32_t>(state.range(0)),
                              static_cast<std::int32_t>(state.range(1)));
  {
    ResultStore store = ResultStore::openForRun(path, plan);
    for (auto _ : state) {
      result.run = run++;
      const std::string bytes = encode(result);
      store.write(decodeRunResult(bytes));
    }
  }
  state.SetItemsProcessed(run);
  state.counters["rows"] = static_cast<double>(result.series.size() + result.groups.size());
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix);
}
BENCHMARK(CoordinatorCommit)
    ->ArgNames({"series-every", "groups-every"})
    ->Args({0, 0})
    ->Args({100, 0})
    ->Args({100, 2000})
    ->Args({10, 0})
    ->Args({10, 2000})
    ->Args({10, 100})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quillmere::bench

BENCHMARK_MAIN();
