// The run driver's front end on the command line: texts from the options, refusals, stops
// for a signal or a failed write, per-generation output to the CSV file, charts and progress.
#pragma once

#include <csignal>
#include <optional>
#include <string>

#include "cli/CliOptions.h"
#include "cli/GroupsCsv.h"
#include "cli/ProgressMeter.h"
#include "run/RunHost.h"

namespace quillmere {

class ChartOutput;
class RunDriver;
class RunLog;

class HeadlessHost : public RunHost {
 public:
  // `interrupted` is the number of the signal that asked the run to stop, 0 before one came.
  HeadlessHost(const CliOptions& options, const volatile std::sig_atomic_t& interrupted)
      : options_(options), interrupted_(interrupted) {}

  void attach(RunDriver& driver) { driver_ = &driver; }
  void attach(const RunLog& log) { log_ = &log; }
  void attach(GroupsCsv& csv) { csv_ = &csv; }
  void attach(ChartOutput& charts) { charts_ = &charts; }
  void attach(ProgressMeter& progress) { progress_ = &progress; }
  void beginRun(int run) { run_ = run; }

  // "--option: message" for the last refusal, or for the box read last (a conversion error).
  std::string refusal() const { return optionName(focus_) + ": " + message_; }
  std::string lastReadOption() const { return optionName(lastRead_); }

  std::string text(Control control) const override;
  std::int32_t competitionIndex() const override { return options_.competitionIndex; }
  void showMessage(const std::string& message) override { message_ = message; }
  void setFocus(Control control) override { focus_ = control; }
  void setProgressRange(std::int32_t minimum, std::int32_t maximum) override;
  void setProgressPosition(std::int32_t position) override;
  void setRunEnabled(bool) override {}
  void processEvents() override;
  GameMode gameMode() const override { return options_.gameMode; }
  // The group dynamics window is never drawn on, so no image of it is made.
  void clearGroupDynamics() override {}
  void drawGeneration(const GroupArray& groups, std::int32_t nGroups, std::int32_t generation,
                      std::int32_t gamesPerGeneration, const StrategySums& sums) override;

 private:
  const CliOptions& options_;
  const volatile std::sig_atomic_t& interrupted_;
  bool outputFailed() const;

  RunDriver* driver_ = nullptr;
  const RunLog* log_ = nullptr;
  GroupsCsv* csv_ = nullptr;
  ChartOutput* charts_ = nullptr;
  ProgressMeter* progress_ = nullptr;
  int run_ = 1;
  std::string message_;
  Control focus_ = Control::txtGroupSize;
  mutable Control lastRead_ = Control::txtNumOfGroup;
};

}  // namespace quillmere
