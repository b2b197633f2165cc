// Plots of a 10,000-run sweep: reading their rows from the database against drawing them
// as SVG and PNG. The database is written once per process into the temporary folder.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <filesystem>
#include <string>

#include "charts/HeatmapPlot.h"
#include "charts/SeriesPlot.h"
#include "charts/SimplexPlot.h"
#include "charts/SvgCanvas.h"
#include "model/Random.h"
#include "sweep/plan/SweepFile.h"
#include "sweep/report/PlotData.h"
#include "sweep/store/ResultStore.h"
#include "ui/QtImageCanvas.h"

namespace quillmere::bench {
namespace {

constexpr int kRecorded = 50;  // generations recorded per run

// 10 points (5 migrations by 2 conformisms) of 1000 replicates: 10,000 runs.
const char* const kSweep =
    "generations = 500\nreplicates = 1000\n[parameters]\n"
    "migration = [0, 0.05, 0.1, 0.15, 0.2]\nconformism = [1, 3]\n";

void setMetric(RunResult& result, std::string_view name, double value) {
  result.metrics[metricIndex(*findMetric(name))] = value;
}

// Shares that wander around a point-dependent mix, drawn from the model's generator and
// written through the store as a sweep writes its runs.
void writeDatabase(const std::string& path) {
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
  const SweepPlan plan = parseSweepFile(kSweep, "bench.toml");
  ResultStore store = ResultStore::openForRun(path, plan);
  Random rng;
  for (std::int64_t run = 0; run < plan.runCount(); ++run) {
    const RunIdentity id = plan.identity(run);
    RunResult result;
    result.run = run;
    result.point = id.point;
    result.replicate = id.replicate;
    result.seed = plan.seed(run);
    double punisher = 0.1 + 0.05 * id.point * rng.Uniform01();
    double grabber = 0.2 * rng.Uniform01();
    for (int g = 0; g < kRecorded; ++g) {
      punisher = 0.9 * punisher + 0.1 * (0.1 + 0.5 * rng.Uniform01());
      grabber = 0.9 * grabber + 0.1 * 0.3 * rng.Uniform01();
      result.series.push_back({10 * g, grabber, 1 - grabber - punisher, punisher, 1});
    }
    result.metrics.fill(0.0);
    for (const char* when : {"_share_mean", "_final"}) {
      setMetric(result, std::string("grabber") + when, grabber);
      setMetric(result, std::string("sharer") + when, 1 - grabber - punisher);
      setMetric(result, std::string("punisher") + when, punisher);
    }
    setMetric(result, "payoff_mean", 1);
    store.write(result);
  }
}

}  // namespace

const SweepDatabase& database() {
  static const std::string path =
      (std::filesystem::temp_directory_path() / "quillmere-plot-bench.sqlite").string();
  static const SweepDatabase db((writeDatabase(path), path));
  return db;
}

namespace {

const PlotRequest kHeatmap{"migration", "conformism", "punisher-share-mean", {}};
const PlotRequest kAll{"", "", "", {}};

void ReadHeatmap(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(database().heatmap(kHeatmap));
}

void ReadSeries(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(database().series(kAll));
}

void ReadSimplex(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(database().simplex(kAll));
}

// Drawing into a fresh canvas and writing its file, as the command does.
template <typename Canvas, typename Data, void (*draw)(quillmere::Canvas&, const Data&)>
void Draw(benchmark::State& state, const Data& data, PlotSize size) {
  const std::string path =
      (std::filesystem::temp_directory_path() / "quillmere-plot-bench").string();
  for (auto _ : state) {
    Canvas canvas(size.width, size.height);
    draw(canvas, data);
    if constexpr (std::is_same_v<Canvas, SvgCanvas>) {
      benchmark::DoNotOptimize(canvas.save(path + ".svg"));
    } else {
      benchmark::DoNotOptimize(canvas.savePng(QString::fromStdString(path + ".png")));
    }
  }
}

template <typename Canvas>
void DrawHeatmap(benchmark::State& state) {
  Draw<Canvas, HeatmapData, drawHeatmap>(state, database().heatmap(kHeatmap), {1004, 827});
}

template <typename Canvas>
void DrawSeries(benchmark::State& state) {
  const SeriesData data = database().series(kAll);
  Draw<Canvas, SeriesData, drawSeries>(state, data,
                                       seriesDefaultSize(static_cast<int>(data.panels.size())));
}

template <typename Canvas>
void DrawSimplex(benchmark::State& state) {
  Draw<Canvas, SimplexData, drawSimplexPlot>(state, database().simplex(kAll), {1004, 954});
}

BENCHMARK(ReadHeatmap)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(DrawHeatmap, SvgCanvas)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(DrawHeatmap, QtImageCanvas)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadSeries)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(DrawSeries, SvgCanvas)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(DrawSeries, QtImageCanvas)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadSimplex)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(DrawSimplex, SvgCanvas)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(DrawSimplex, QtImageCanvas)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillmere::bench

// The image canvas draws text, which needs a Qt application; it runs off screen.
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  quillmere::bench::database();  // written before anything is timed
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
