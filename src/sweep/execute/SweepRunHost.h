// The run driver's front end for one run of a sweep: the point's texts, no window, the
// generations handed to a recorder, and the sweep's stop flag acting as Stop.
#pragma once

#include <atomic>
#include <string>

#include "run/RunDriver.h"
#include "run/RunHost.h"
#include "sweep/execute/RunRecorder.h"
#include "sweep/plan/SweepPlan.h"

namespace quillmere {

class SweepRunHost : public RunHost {
 public:
  SweepRunHost(const SweepPoint& point, RunRecorder& recorder, const std::atomic<bool>& stop)
      : point_(point), recorder_(recorder), stop_(stop) {}

  void attach(RunDriver& driver) { driver_ = &driver; }
  const std::string& message() const { return message_; }

  std::string text(Control control) const override { return point_.texts.at(control); }
  std::int32_t competitionIndex() const override { return point_.competitionIndex; }
  void showMessage(const std::string& message) override { message_ = message; }
  void setFocus(Control) override {}
  void setProgressRange(std::int32_t, std::int32_t) override {}
  void setProgressPosition(std::int32_t) override {}
  void setRunEnabled(bool) override {}
  void processEvents() override {
    if (stop_ && driver_) driver_->requestStop();
  }
  GameMode gameMode() const override { return point_.game; }
  void clearGroupDynamics() override {}
  void drawGeneration(const GroupArray& groups, std::int32_t nGroups, std::int32_t generation,
                      std::int32_t gamesPerGeneration, const StrategySums&) override {
    recorder_.record(groups, nGroups, generation, gamesPerGeneration);
  }

 private:
  const SweepPoint& point_;
  RunRecorder& recorder_;
  const std::atomic<bool>& stop_;
  RunDriver* driver_ = nullptr;
  std::string message_;
};

}  // namespace quillmere
