// Plots of a 10,000-run sweep: reading their rows from the database against checking their
// layout, drawing them and writing SVG or PNG, as the plot command does. The database is
// written once per process into the temporary folder.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <filesystem>
#include <fstream>
#include <string>

#include "charts/canvas/SvgCanvas.h"
#include "charts/canvas/TextMeasure.h"
#include "charts/plots/HeatmapPlot.h"
#include "charts/plots/LinePlot.h"
#include "charts/plots/PlotFigure.h"
#include "charts/plots/SeriesPlot.h"
#include "charts/plots/SimplexPlot.h"
#include "model/Random.h"
#include "sweep/plan/SweepFile.h"
#include "sweep/report/PlotData.h"
#include "sweep/store/ResultStore.h"
#include "ui/image/QtImageCanvas.h"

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
const PlotRequest kLine{"migration", "", "punisher-share-mean", {}, false, "conformism"};
const PlotRequest kAll{"", "", "", {}};

PlotRequest seriesShowing(SeriesShow show) {
  PlotRequest request = kAll;
  request.show = show;
  return request;
}

void ReadHeatmap(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(database().heatmap(kHeatmap));
}

void ReadLine(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(database().line(kLine));
}

void ReadSeries(benchmark::State& state) {
  const PlotRequest request = seriesShowing(static_cast<SeriesShow>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(database().series(request));
}

void ReadSimplex(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(database().simplex(kAll));
}

// Checking the layout at the figure's size, drawing into a fresh canvas and writing its
// file, as the command does.
template <typename Canvas>
void Draw(benchmark::State& state, const PlotFigure& figure, const TextMeasure& measure) {
  const std::string path =
      (std::filesystem::temp_directory_path() / "quillmere-plot-bench").string();
  const PlotSize size = figure.defaultSize;
  for (auto _ : state) {
    if (layoutProblem(figure, size, measure)) state.SkipWithError("the layout does not fit");
    Canvas canvas(size.width, size.height);
    figure.draw(canvas);
    if constexpr (std::is_same_v<Canvas, SvgCanvas>) {
      std::ofstream(path + ".svg", std::ios::binary) << canvas.document();
    } else {
      benchmark::DoNotOptimize(canvas.savePng(QString::fromStdString(path + ".png")));
    }
  }
}

template <typename Canvas>
void DrawHeatmap(benchmark::State& state) {
  const TextMeasure measure;
  Draw<Canvas>(state, heatmapFigure(database().heatmap(kHeatmap), measure), measure);
}

template <typename Canvas>
void DrawLine(benchmark::State& state) {
  const TextMeasure measure;
  Draw<Canvas>(state, lineFigure(database().line(kLine), measure), measure);
}

template <typename Canvas>
void DrawSeries(benchmark::State& state) {
  const TextMeasure measure;
  const PlotRequest request = seriesShowing(static_cast<SeriesShow>(state.range(0)));
  Draw<Canvas>(state, seriesFigure(database().series(request), measure), measure);
}

template <typename Canvas>
void DrawSimplex(benchmark::State& state) {
  const TextMeasure measure;
  Draw<Canvas>(state, simplexFigure(database().simplex(kAll), measure), measure);
}

// Series: 0 the mean, 1 every run, 2 the quantiles (SeriesShow's order).
const std::vector<std::int64_t> kShows{0, 1, 2};

BENCHMARK(ReadHeatmap)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(DrawHeatmap, SvgCanvas)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(DrawHeatmap, QtImageCanvas)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadLine)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(DrawLine, SvgCanvas)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(DrawLine, QtImageCanvas)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadSeries)->ArgsProduct({kShows})->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(DrawSeries, SvgCanvas)->ArgsProduct({kShows})->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(DrawSeries, QtImageCanvas)->ArgsProduct({kShows})->Unit(benchmark::kMillisecond);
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
