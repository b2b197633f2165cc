// Runs one run of a plan: a fresh generator and fresh groups, nothing shared with any other run.
#pragma once

#include <atomic>
#include <optional>
#include <string>

#include "sweep/execute/RunResult.h"
#include "sweep/plan/SweepPlan.h"

namespace quillmere {

class RunExecutor {
 public:
  RunExecutor(const SweepPlan& plan, const std::atomic<bool>& stop);

  // Nothing when the stop flag ended the run part way. A run that throws is a failed result.
  std::optional<RunResult> operator()(std::int64_t run) const;

 private:
  const SweepPlan& plan_;
  const std::atomic<bool>& stop_;
  std::string host_;
};

}  // namespace quillmere
