// The Run command: read and check the parameters, set up the groups, run the generations.
#pragma once

#include <chrono>

#include "model/Random.h"
#include "run/RunHost.h"
#include "run/RunLog.h"
#include "run/RunParameters.h"

namespace quillmere {

class RunDriver {
 public:
  enum class Outcome { Refused, AlreadyRunning, Finished, Stopped };

  // Long enough per generation to follow the charts by eye.
  static constexpr std::chrono::milliseconds kSlowModePause{40};

  RunDriver(RunHost& host, RunLog& log, Random& rng) : host_(host), log_(log), rng_(rng) {}

  // Throws ConversionError for a text that is not a number; nothing is written then.
  Outcome runSimulation();

  void requestStop() { stopRequested_ = true; }
  void setSlowMode(bool slow) { slowMode_ = slow; }
  bool stopRequested() const { return stopRequested_; }
  bool slowMode() const { return slowMode_; }
  bool running() const { return running_; }

 private:
  Outcome runGenerations(const RunParameters& parameters);

  RunHost& host_;
  RunLog& log_;
  Random& rng_;
  bool stopRequested_ = false;
  bool slowMode_ = false;
  bool running_ = false;
};

}  // namespace quillmere
