// How the runs of a sweep are spread out: threads here, processes or shards elsewhere.
// Whatever the schedule, a run's identity alone decides its result.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "sweep/execute/RunResult.h"

namespace quillmere {

// Runs one run of the plan by its number; gives nothing when it was stopped part way.
// Safe to call from several threads at once.
using RunFunction = std::function<std::optional<RunResult>(std::int64_t run)>;
// Takes each finished result, always on the thread that called schedule(), one at a time.
using ResultSink = std::function<void(RunResult&&)>;

class Scheduler {
 public:
  virtual ~Scheduler() = default;

  // Runs the given runs and hands every finished one to `sink`. Once `stop` is set no run
  // is started; runs under way may end early, and those are not handed over.
  // Memory stays bounded: finished results wait in a queue of a few entries.
  virtual void schedule(const std::vector<std::int64_t>& runs, const RunFunction& runOne,
                        const ResultSink& sink, const std::atomic<bool>& stop) = 0;
};

}  // namespace quillmere
