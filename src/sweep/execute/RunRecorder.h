// Collects what a sweep keeps of one run as its generations pass: the series, the groups
// and the window's running statistics.
#pragma once

#include <array>
#include <cstdint>

#include "model/CGroup.h"
#include "sweep/execute/RunResult.h"
#include "sweep/plan/SweepPlan.h"

namespace quillmere {

class RunRecorder {
 public:
  RunRecorder(const RecordSettings& settings, std::int32_t generations)
      : settings_(settings), lastGeneration_(generations - 1) {}

  void record(const GroupArray& groups, std::int32_t nGroups, std::int32_t generation,
              std::int32_t gamesPerGeneration);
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
  std::vector<SeriesRow> series_;
  std::vector<GroupRow> groups_;
  std::array<Moments, 4> moments_;     // grabber, sharer, punisher, payoff
  std::array<std::int64_t, 3> top_{};  // window generations each strategy led
  std::array<double, 3> final_{};
};

}  // namespace quillmere
