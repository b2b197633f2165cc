// The window's Run command: read and check the parameters, set up the groups, run the
// generations with the window's progress, stop flags and charts.
#pragma once

#include <chrono>

#include "driver/RunHost.h"
#include "model/Random.h"
#include "run/RunLog.h"
#include "run/RunLoop.h"
#include "run/RunParameters.h"

namespace quillmere {

class RunDriver : private GenerationObserver {
 public:
  enum class Outcome { Refused, AlreadyRunning, Finished, Stopped };

  // Long enough per generation to follow the charts by eye.
  static constexpr std::chrono::milliseconds kSlowModePause{40};

  RunDriver(RunHost& host, RunLog& log, Random& rng) : host_(host), log_(log), rng_(rng) {}

  // A refused run, for a check or a text that is not a number, writes nothing.
  Outcome runSimulation();

  void requestStop() { stopRequested_ = true; }
  void setSlowMode(bool slow) { slowMode_ = slow; }
  bool stopRequested() const { return stopRequested_; }
  bool slowMode() const { return slowMode_; }
  bool running() const { return running_; }

 private:
  bool proceed(std::int32_t generation) override;
  void generationDone(const Simulation& simulation, std::int32_t generation) override;

  RunHost& host_;
  RunLog& log_;
  Random& rng_;
  bool stopRequested_ = false;
  bool slowMode_ = false;
  bool running_ = false;
};

}  // namespace quillmere
