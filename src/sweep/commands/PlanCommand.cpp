// The estimate times a short run of the first point and scales it by the members and
// generations of every run, spread over the machine's hardware threads.
#include "sweep/commands/PlanCommand.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <thread>

#include "sweep/execute/RunExecutor.h"
#include "sweep/plan/SweepFile.h"

namespace quillmere {

namespace {

constexpr std::int32_t kTrialGenerations = 200;

double memberGenerations(const RunParameters& p) {
  return static_cast<double>(p.nGroups) * p.groupSize * p.roundCount;
}

// Seconds per member and generation on one thread.
double timeTrial(const SweepPlan& plan) {
  SweepPlan trial = plan;
  trial.points.resize(1);
  trial.replicates = 1;
  trial.generations = std::min(plan.generations, kTrialGenerations);
  trial.record = {1, RecordSettings::Groups::End, 0, 0, trial.generations};
  SweepPoint& point = trial.points.front();
  point.parameters.roundCount = trial.generations;
  const std::atomic<bool> stop{false};
  const std::optional<RunResult> result = RunExecutor(trial, stop)(0);
  return result->seconds / memberGenerations(point.parameters);
}

std::string duration(double seconds) {
  char text[64];
  if (seconds >= 3600) {
    std::snprintf(text, sizeof text, "%.1f hours", seconds / 3600);
  } else if (seconds >= 60) {
    std::snprintf(text, sizeof text, "%.1f minutes", seconds / 60);
  } else {
    std::snprintf(text, sizeof text, "%.1f seconds", seconds);
  }
  return text;
}

int plan(const std::string& path) {
  try {
    const SweepPlan plan = readSweepFile(path);
    double work = 0.0;
    for (const SweepPoint& point : plan.points) work += memberGenerations(point.parameters);
    work *= plan.replicates;
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    const double seconds = work * timeTrial(plan) / threads;
    std::printf("points       %zu\n", plan.points.size());
    std::printf("replicates   %d\n", plan.replicates);
    std::printf("runs         %lld\n", static_cast<long long>(plan.runCount()));
    std::printf("generations  %lld in all, %d per run\n",
                static_cast<long long>(plan.runCount()) * plan.generations, plan.generations);
    std::printf("estimate     %s on %u threads\n", duration(seconds).c_str(), threads);
    return 0;
  } catch (const SweepFileError& error) {
    return reportError(kExitBadInput, error.what());
  }
}

}  // namespace

Subcommand addPlanCommand(CLI::App& app) {
  auto path = std::make_shared<std::string>();
  CLI::App* command =
      app.add_subcommand("plan", "check a sweep file and print its size and a time estimate");
  command->add_option("sweep", *path, "the sweep file (TOML)")->required();
  return {command, [path] { return plan(*path); }};
}

}  // namespace quillmere
