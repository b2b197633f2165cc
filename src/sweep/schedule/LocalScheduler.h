// The runs spread over threads of this machine; the calling thread takes the results.
#pragma once

#include "sweep/schedule/Scheduler.h"

namespace quillmere {

class LocalScheduler : public Scheduler {
 public:
  explicit LocalScheduler(int jobs) : jobs_(jobs) {}

  void schedule(const std::vector<std::int64_t>& runs, const RunFunction& runOne,
                const ResultSink& sink, const std::atomic<bool>& stop) override;

 private:
  int jobs_;
};

}  // namespace quillmere
