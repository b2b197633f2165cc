// The estimate times short runs of a few points spread over the sweep and scales them by the
// members, generations and games of every run, spread over the machine's hardware threads.
#include "sweep/commands/PlanCommand.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "sweep/execute/TrialTiming.h"
#include "sweep/plan/SweepFile.h"

namespace quillmere {

namespace {

// Sizes up a sweep without running it: plan() reads the sweep file, sums the work units of its
// points, times a few trials and prints the counts with the estimate. addPlanCommand() only
// registers the command; the reading starts when the returned callback runs, after the parser has
// filled in the path. A sweep file that is refused surfaces as SweepFileError and ends with
// kExitBadInput. The budget here is what timeTrials() is given for its trials.
constexpr std::chrono::milliseconds kTrialBudget{300};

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

// What the design does with the seeds, and what its seed block costs.
std::string seedsLine(const SweepPlan& plan) {
  const SamplingDesign& design = plan.design;
  // A grid does not get here, since plan() asks for this line only when the design samples.
  if (!design.sharesSeeds()) {
    return design.method == SamplingDesign::Method::Lhs
               ? "each point's own, from its values"
               : "each point's own, from its values (seed-factor = false): the indices include "
                 "the noise";
  }
  if (design.method == SamplingDesign::Method::Morris) {
    return "a factor of the design, one per trajectory (no extra runs)";
  }
  const long long n = design.samples;
  // With 128 samples and 5 replicates this reads 128 points, 640 runs.
  return "a factor of the design; its block for the seed's indices costs " + std::to_string(n) +
         " points, " + std::to_string(n * plan.replicates) + " runs";
}

int plan(const std::string& path) {
  try {
    const SweepPlan plan = readSweepFile(path);
    double work = 0.0;
    // Points can differ in cost, so their units are summed one by one rather than multiplied from
    // a single point.
    for (const SweepPoint& point : plan.points) work += workUnits(point.parameters);
    work *= plan.replicates;
    // hardware_concurrency() may return 0 when the count is unknown, and the estimate divides by
    // it.
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    const TrialTiming timing = timeTrials(plan, kTrialBudget);
    // Assumes the work spreads evenly: 6000 units at 0.01 s on 8 threads give 7.5 s.
    const double seconds = work * timing.secondsPerUnit / threads;
    if (plan.design.method != SamplingDesign::Method::Grid) {
      std::printf("design       %s, %lld samples of %zu parameters\n",
                  methodName(plan.design.method).c_str(),
                  static_cast<long long>(plan.design.samples), plan.design.parameters.size());
      std::printf("seeds        %s\n", seedsLine(plan).c_str());
    }
    std::printf("points       %zu\n", plan.points.size());
    std::printf("replicates   %d\n", plan.replicates);
    std::printf("runs         %lld\n", static_cast<long long>(plan.runCount()));
    // The cast comes before the product, so that it is formed in long long: 3,000,000 runs of 1000
    // generations pass the range of a 32-bit int.
    std::printf("generations  %lld in all, %d per run\n",
                static_cast<long long>(plan.runCount()) * plan.generations, plan.generations);
    std::printf("estimate     %s on %u threads, from trials of %zu points\n",
                duration(seconds).c_str(), threads, timing.points);
    return 0;
  } catch (const SweepFileError& error) {
    return reportError(kExitBadInput, error.what());
  }
}

}  // namespace

Subcommand addPlanCommand(CLI::App& app) {
  // The parser writes through this pointer after the function has returned; the callback's copy
  // keeps the string alive until then.
  auto path = std::make_shared<std::string>();
  CLI::App* command =
      app.add_subcommand("plan", "check a sweep file and print its size and a time estimate");
  command->add_option("sweep", *path, "the sweep file (TOML)")->required();
  return {command, [path] { return plan(*path); }};
}

}  // namespace quillmere
