// The coordinator's capacity, without any simulation. CoordinatorCommit: what the writer
// does for each result a rank sends - rank 0 of a plain MPI job, or each node's writer with
// --node-db: decode the bytes and commit the run with its series and groups; results per
// second here bound the ranks one writer keeps busy. CoordinatorHandOut: what rank 0 does
// for each batch a rank asks for - the bookkeeping and the batch's bytes both ways, not the
// MPI transfer; runs per second here bound the ranks one rank 0 keeps busy.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "sweep/store/ResultStore.h"
#include "sweep/execute/RunResult.h"
#include "sweep/plan/SweepFile.h"
#include "sweep/schedule/RunBatches.h"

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

// `state.range(0)` ranks ask rank 0 for runs of a 10^6-run sweep, each again when its last
// batch would be done if a run took `kRunSeconds`, as on a cluster of that many cores.
void CoordinatorHandOut(benchmark::State& state) {
  constexpr double kRunSeconds = 0.06;  // a default run here
  const auto ranks = static_cast<int>(state.range(0));
  std::vector<std::int64_t> runs(1000000);
  std::iota(runs.begin(), runs.end(), 0);
  std::vector<int> askers(static_cast<std::size_t>(ranks));
  std::iota(askers.begin(), askers.end(), 1);
  RunBatches batches(ranks + 1, askers);
  batches.start(runs);
  using Clock = RunBatches::Clock;
  std::vector<Clock::time_point> asksAt(static_cast<std::size_t>(ranks) + 1, Clock::now());
  std::string message;              // the batch as rank 0 sends it
  std::vector<std::int64_t> batch;  // and as the rank receives it
  std::int64_t handedOut = 0, requests = 0;
  int rank = 0;
  for (auto _ : state) {
    rank = rank % ranks + 1;
    const std::span<const std::int64_t> next = batches.next(rank, asksAt[rank], false);
    message.assign(reinterpret_cast<const char*>(next.data()), next.size_bytes());
    batch.resize(message.size() / sizeof(std::int64_t));
    std::memcpy(batch.data(), message.data(), message.size());
    benchmark::DoNotOptimize(batch.data());
    asksAt[rank] += std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(kRunSeconds * static_cast<double>(batch.size())));
    handedOut += std::ssize(batch);
    ++requests;
    if (batch.empty()) batches.start(runs);  // the sweep handed out: the next one
  }
  state.SetItemsProcessed(handedOut);
  state.counters["runs-per-batch"] =
      static_cast<double>(handedOut) / static_cast<double>(std::max<std::int64_t>(1, requests));
}
BENCHMARK(CoordinatorHandOut)->ArgName("ranks")->Arg(2000)->Arg(10000)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace quillmere::bench

BENCHMARK_MAIN();
