// Sampling designs and sensitivity estimators: the time to draw a design of 100,000 points and
// to bootstrap Sobol' indices over 10,000 runs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "design/LatinHypercube.h"
#include "design/SaltelliDesign.h"
#include "design/SobolIndices.h"
#include "design/SobolSequence.h"

namespace quillmere::bench {
namespace {

// 100,000 Sobol' points of 20 dimensions.
void SobolPoints(benchmark::State& state) {
  for (auto _ : state) {
    SobolSequence sobol(20);
    benchmark::DoNotOptimize(sobol.take(100000));
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(SobolPoints)->Unit(benchmark::kMillisecond);

// A Saltelli design of 10 parameters and 8,334 base rows: 100,008 runs.
void SaltelliRuns(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(SaltelliDesign(10, 8334));
  state.SetItemsProcessed(state.iterations() * 100008);
}
BENCHMARK(SaltelliRuns)->Unit(benchmark::kMillisecond);

// 100,000 Latin hypercube points of 20 dimensions.
void LatinHypercubePoints(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(latinHypercube(100000, 20, 1));
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(LatinHypercubePoints)->Unit(benchmark::kMillisecond);

// Indices of 8 parameters from 1,250 base rows (10,000 runs) with 1000 bootstrap resamples.
void SobolIndicesWithBootstrap(benchmark::State& state) {
  const SaltelliDesign design(8, 1250);
  std::vector<double> outputs(design.points().rows());
  for (std::size_t r = 0; r < outputs.size(); ++r) {
    double sum = 0;
    for (const double x : design.points().row(r)) sum += std::sin(6 * x) * x;
    outputs[r] = sum;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(estimateSobolIndices(design.layout(), outputs, {1000, 1}));
  }
}
BENCHMARK(SobolIndicesWithBootstrap)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillmere::bench

BENCHMARK_MAIN();
