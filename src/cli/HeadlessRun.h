// The command line's runs: each one the simulation stepped generation by generation, with
// its log rows, CSV rows, charts and progress, until the end, a signal or a failed write.
#pragma once

#include <atomic>

#include "cli/ChartOutput.h"
#include "cli/GroupsCsv.h"
#include "program/ProgressMeter.h"
#include "run/RunLog.h"
#include "run/RunLoop.h"

namespace quillmere {

class HeadlessRun : private GenerationObserver {
 public:
  // The CSV file and the charts may be absent.
  HeadlessRun(RunLog& log, GroupsCsv* csv, ChartOutput* charts, ProgressMeter& progress,
              const std::atomic<bool>& stop)
      : log_(log), csv_(csv), charts_(charts), progress_(progress), stop_(stop) {}

  // Run `run` (counted from 1) of parameters already checked, on the continuing generator.
  RunEnd run(int run, const RunParameters& parameters, Random& rng);
  // The first failed write of the log or the CSV file, empty when there is none.
  std::string writeError() const;

 private:
  bool proceed(std::int32_t generation) override;
  void generationDone(const Simulation& simulation, std::int32_t generation) override;

  RunLog& log_;
  GroupsCsv* csv_;
  ChartOutput* charts_;
  ProgressMeter& progress_;
  const std::atomic<bool>& stop_;
  int run_ = 1;
};

}  // namespace quillmere
