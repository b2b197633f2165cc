// Plots of a 10,000-run sweep: reading their rows from the database against drawing them
// as SVG and PNG. The database is written once per process into the temporary folder.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QGuiApplication>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "charts/HeatmapPlot.h"
#include "charts/SeriesPlot.h"
#include "charts/SimplexPlot.h"
#include "charts/SvgCanvas.h"
#include "model/Random.h"
#include "sweep/report/PlotData.h"
#include "ui/QtImageCanvas.h"

namespace quillmere::bench {
namespace {

constexpr int kMigrations = 5;
constexpr int kConformisms = 2;
constexpr int kReplicates = 1000;  // 10 points, 10,000 runs
constexpr int kRecorded = 50;      // generations recorded per run

void exec(sqlite3* db, const char* sql) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
    throw std::runtime_error(sqlite3_errmsg(db));
  }
}

// Shares that wander around a point-dependent mix, drawn from the model's generator.
void writeDatabase(const std::string& path) {
  std::remove(path.c_str());
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  exec(db,
       "CREATE TABLE sweep (id INTEGER PRIMARY KEY, format TEXT, sweep_file TEXT, plan_hash "
       "TEXT, version TEXT, started TEXT, swept TEXT, replicates INTEGER, generations INTEGER);"
       "CREATE TABLE points (point INTEGER PRIMARY KEY, game TEXT, competition INTEGER, groups "
       "INTEGER, group_size INTEGER, migration REAL, mutation REAL, value INTEGER, cost INTEGER, "
       "base_line REAL, cows REAL, dead_weight_loss REAL, ambiguity REAL, win_constant REAL, "
       "games INTEGER, second_order_cost REAL, conformism REAL, rounds INTEGER);"
       "CREATE TABLE runs (run INTEGER PRIMARY KEY, point INTEGER, replicate INTEGER, seed "
       "INTEGER, status TEXT, message TEXT, seconds REAL, host TEXT, grabber_share_mean REAL, "
       "grabber_share_sd REAL, sharer_share_mean REAL, sharer_share_sd REAL, "
       "punisher_share_mean REAL, punisher_share_sd REAL, payoff_mean REAL, payoff_sd REAL, "
       "grabber_top_share REAL, sharer_top_share REAL, punisher_top_share REAL, grabber_final "
       "REAL, sharer_final REAL, punisher_final REAL);"
       "CREATE TABLE series (run INTEGER NOT NULL, generation INTEGER NOT NULL, grabber REAL, "
       "sharer REAL, punisher REAL, payoff REAL, PRIMARY KEY (run, generation)) WITHOUT ROWID;"
       "BEGIN;"
       "INSERT INTO sweep VALUES (1, 'quillmere-sweep 1', '', '', '', '', "
       "'migration,conformism', 1000, 500);");
  sqlite3_stmt* point = nullptr;
  sqlite3_stmt* run = nullptr;
  sqlite3_stmt* row = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO points VALUES (?, 'punishment', 1, 25, 20, ?, 0.2, 2, 3, 0, 3, "
                     "0, 0, 0.2, 5, 0, ?, 500)",
                     -1, &point, nullptr);
  sqlite3_prepare_v2(db,
                     "INSERT INTO runs VALUES (?, ?, ?, ?, 'done', NULL, 1, 'h', ?, 0, ?, 0, ?, "
                     "0, 1, 0, 0, 0, 0, ?, ?, ?)",
                     -1, &run, nullptr);
  sqlite3_prepare_v2(db, "INSERT INTO series VALUES (?, ?, ?, ?, ?, 1)", -1, &row, nullptr);
  Random rng;
  int id = 0;
  for (int p = 0; p < kMigrations * kConformisms; ++p) {
    sqlite3_bind_int(point, 1, p);
    sqlite3_bind_double(point, 2, 0.05 * (p / kConformisms));
    sqlite3_bind_double(point, 3, 1 + 2 * (p % kConformisms));
    sqlite3_step(point);
    sqlite3_reset(point);
    for (int k = 0; k < kReplicates; ++k, ++id) {
      double punisher = 0.1 + 0.05 * p * rng.Uniform01();
      double grabber = 0.2 * rng.Uniform01();
      for (int g = 0; g < kRecorded; ++g) {
        punisher = 0.9 * punisher + 0.1 * (0.1 + 0.5 * rng.Uniform01());
        grabber = 0.9 * grabber + 0.1 * 0.3 * rng.Uniform01();
        sqlite3_bind_int(row, 1, id);
        sqlite3_bind_int(row, 2, 10 * g);
        sqlite3_bind_double(row, 3, grabber);
        sqlite3_bind_double(row, 4, 1 - grabber - punisher);
        sqlite3_bind_double(row, 5, punisher);
        sqlite3_step(row);
        sqlite3_reset(row);
      }
      const double values[] = {grabber, 1 - grabber - punisher, punisher,
                               grabber, 1 - grabber - punisher, punisher};
      sqlite3_bind_int(run, 1, id);
      sqlite3_bind_int(run, 2, p);
      sqlite3_bind_int(run, 3, k);
      sqlite3_bind_int(run, 4, id + 1);
      for (int i = 0; i < 6; ++i) sqlite3_bind_double(run, 5 + i, values[i]);
      sqlite3_step(run);
      sqlite3_reset(run);
    }
  }
  sqlite3_finalize(point);
  sqlite3_finalize(run);
  sqlite3_finalize(row);
  exec(db, "COMMIT");
  sqlite3_close(db);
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
