// Collects what a sweep keeps of one run as its generations pass: the series, the groups
// and the window's running statistics.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "model/CGroup.h"
#include "run/RunLoop.h"
#include "sweep/execute/RunResult.h"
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
  // Welford's running mean and sum of squared deviations.
  struct Moments {
    std::int64_t count = 0;
    double mean = 0.0;
    double squares = 0.0;
    void add(double x);
    double sd() const;
  };

  bool groupsDue(std::int32_t generation) const;

  RecordSettings settings_;
  std::int32_t lastGeneration_;
  const std::atomic<bool>& stop_;
  std::vector<SeriesRow> series_;
  std::vector<GroupRow> groups_;
  std::array<Moments, 4> moments_;     // grabber, sharer, punisher, payoff
  std::array<std::int64_t, 3> top_{};  // window generations each strategy led
  std::array<double, 3> final_{};
};

}  // namespace quillmere
