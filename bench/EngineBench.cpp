// The engine against its limit, the bare chain of generator draws.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>

#include "BenchSupport.h"

namespace quillmere::bench {
namespace {

// The engine's generator, which produces its states a block ahead of their use.
void GeneratorStep(benchmark::State& state) {
  Random rng;
  double sink = 0.0;
  // Adding up the draws and handing the sum to DoNotOptimize keeps the compiler from dropping them
  // as unused.
  for (auto _ : state) sink += rng.Uniform01();
  benchmark::DoNotOptimize(sink);
}
BENCHMARK(GeneratorStep);

// The bare chain: each step waits for the one before, and is converted to a double.
double bareChain(std::int64_t n) {
  // The sum is returned so that the caller can keep it alive; without a use of it the whole loop
  // could be removed.
  std::int32_t s = Random::kStartState;
  double sink = 0.0;
  for (std::int64_t i = 0; i < n; ++i) {
    s = schrageStep(s);
    sink += static_cast<double>(s) / Random::kModulus;
  }
  return sink;
}

// The same step as in bareChain, but driven by the library's loop, so its time per iteration
// compares directly with GeneratorStep's.
void BareChainStep(benchmark::State& state) {
  std::int32_t s = Random::kStartState;
  double sink = 0.0;
  for (auto _ : state) {
    s = schrageStep(s);
    sink += static_cast<double>(s) / Random::kModulus;
  }
  benchmark::DoNotOptimize(sink);
}
BENCHMARK(BareChainStep);

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// One simulation carries on through all iterations, so each one times the next generation of an
// evolving population rather than a fresh start.
void OneGeneration(benchmark::State& state, GameMode mode) {
  Random rng;
  Simulation simulation(defaultRun(), rng);
  std::int32_t generation = 0;
  for (auto _ : state) simulation.advance(generation++, fixedMode(mode), rng);
}
BENCHMARK_CAPTURE(OneGeneration, punishment, GameMode::Punishment);
BENCHMARK_CAPTURE(OneGeneration, property, GameMode::Property);

// A whole headless run of 10000 generations, then the bare chain of exactly its draws.
void WholeRun(benchmark::State& state, GameMode mode, std::int32_t competitionInterval) {
  ModelParameters parameters = defaultRun();
  parameters.competitionInterval = competitionInterval;
  std::int64_t draws = 0;
  double runSeconds = 0.0;
  double chainSeconds = 0.0;
  for (auto _ : state) {
    Random rng;
    // The clock starts before the simulation is built because the draws are counted from the start
    // state, which takes in any made by the constructor. Both sides of the ratio then cover the
    // same draws.
    const auto runStart = Clock::now();
    Simulation simulation(parameters, rng);
    for (std::int32_t g = 0; g < 10000; ++g) simulation.advance(g, fixedMode(mode), rng);
    runSeconds += secondsSince(runStart);
    benchmark::DoNotOptimize(simulation.groups()[0].freqGrabber);

    // Counting the draws steps through the whole chain again, and the bare chain has its own
    // clock, so neither may count towards the benchmark's reported time.
    state.PauseTiming();
    // Overwritten rather than summed: every iteration starts from the same state with the same
    // parameters and so makes the same number of draws.
    draws = stepsBetween(Random::kStartState, rng.state());
    const auto chainStart = Clock::now();
    benchmark::DoNotOptimize(bareChain(draws));
    chainSeconds += secondsSince(chainStart);
    state.ResumeTiming();
  }
  state.counters["draws"] = static_cast<double>(draws);
  state.counters["draws_per_generation"] = static_cast<double>(draws) / 10000;
  state.counters["run_s"] = runSeconds / static_cast<double>(state.iterations());
  state.counters["chain_s"] = chainSeconds / static_cast<double>(state.iterations());
  // Both times are totals over the iterations, so their count cancels out. A run of 2.0 s against
  // a chain of 1.6 s gives 1.25; 1 would mean the run costs no more than its draws.
  state.counters["ratio"] = runSeconds / chainSeconds;
}
// The iteration count is fixed at three, since one iteration is already 10000 generations plus the
// recount and the bare chain.
BENCHMARK_CAPTURE(WholeRun, punishment_contests, GameMode::Punishment, 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(WholeRun, property_contests, GameMode::Property, 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(WholeRun, punishment_no_contests, GameMode::Punishment, 0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The processor's model beside the figures, which compare only on the same one, and the
// generator's fill that this processor takes.
// A virtual machine may show a bare name, so the family and model numbers go with it.
std::string processorModel() {
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string name = "unknown";
  std::string family;
  std::string model;
  for (std::string line; std::getline(cpuinfo, line) && line != "";) {
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::string key = line.substr(0, line.find_first_of("\t:"));
    const std::string value = colon + 2 <= line.size() ? line.substr(colon + 2) : "";
    if (key == "model name") name = value;
    if (key == "cpu family") family = value;
    if (key == "model") model = value;
  }
  if (family.empty()) return name;
  return name + " (family " + family + ", model " + model + ")";
}

const char* fillName(Random::Fill fill) {
  switch (fill) {
    case Random::Fill::Avx512:
      return "AVX-512";
    case Random::Fill::Avx2:
      return "AVX2";
    case Random::Fill::Portable:
      break;
  }
  return "portable";
}

}  // namespace
}  // namespace quillmere::bench

int main(int argc, char** argv) {
  using namespace quillmere;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::AddCustomContext("cpu", bench::processorModel());
  benchmark::AddCustomContext("generator_fill", bench::fillName(Random::fastestFill()));
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
