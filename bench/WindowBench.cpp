// The desktop program's speed: generations per second of a default run with the three
// charts shown, on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <filesystem>

#include "ui/ChartWindows.h"
#include "ui/frmProperty.h"

namespace quillmere::bench {
namespace {

void WindowRun(benchmark::State& state) {
  const std::int32_t generations = static_cast<std::int32_t>(state.range(0));
  const auto logPath = std::filesystem::temp_directory_path() / "quillmere-window-bench.txt";
  RunLog log(logPath.string());
  Random rng;
  ChartWindows charts;
  TForm1 form(log, rng, charts);
  // Messages go to an empty function, so the form's message sink does nothing during the run.
  form.messageSink = [](const QString&) {};
  form.show();
  form.cmbFreqOfGroup->setCurrentIndex(1);
  form.txtRound->setText(QString::number(generations));
  // Clicked once, after the fields are filled in and before timing starts; only the second
  // button's click is measured.
  form.Button1Click();
  for (auto _ : state) form.Button2Click();
  // A rate counter is divided by the elapsed time, which UseRealTime makes wall-clock time. Three
  // iterations of 2000 generations count as 6000.
  state.counters["generations_per_second"] =
      benchmark::Counter(static_cast<double>(generations) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
  std::filesystem::remove(logPath);
}
BENCHMARK(WindowRun)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
}  // namespace quillmere::bench

int main(int argc, char** argv) {
  // Qt picks its platform when the application object is constructed, so the variable has to be
  // set before that. The application in turn must exist before a benchmark creates any widget.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
