// Collects what a sweep keeps of one run as its generations pass: the series, the groups
// and the tally its metrics are computed from.
#pragma once

#include <atomic>
#include <cstdint>

#include "model/CGroup.h"
#include "run/RunLoop.h"
#include "sweep/execute/RunResult.h"
#include "sweep/execute/RunTally.h"
#include "sweep/plan/SweepPlan.h"

namespace quillmere {

class RunRecorder : public GenerationObserver {
 public:
  // `stop` ends the run before its next generation.
  RunRecorder(const RecordSettings& settings, std::int32_t generations,
              const std::atomic<bool>& stop)
      : settings_(settings), lastGeneration_(generations - 1), stop_(stop) {}

  bool proceed(std::int32_t) override { return !stop_; }
  void generationDone(const Simulation& simulation, std::int32_t generation) override;
  // Fills the result's metrics, series and groups.
  void finish(RunResult& result);

 private:
  RecordSettings settings_;
  std::int32_t lastGeneration_;
  const std::atomic<bool>& stop_;
  std::vector<SeriesRow> series_;
  std::vector<GroupRow> groups_;
  RunTally tally_;
};

}  // namespace quillmere
