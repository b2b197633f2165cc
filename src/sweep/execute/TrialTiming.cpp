// Trial runs stop on a deadline checked between generations.
#include "sweep/execute/TrialTiming.h"

#include <algorithm>

#include "model/Random.h"
#include "run/RunLoop.h"

namespace quillmere {

namespace {

// Both limits only lower a point's own settings, so a point with 5 games per generation is timed
// with 5.
constexpr std::int32_t kTrialGenerations = 200;
constexpr std::int32_t kTrialGames = 20;

using Clock = std::chrono::steady_clock;

// Generation 0 may start whatever the clock says, so even a budget of zero yields one generation
// to measure; later ones start only before the deadline.
class Deadline : public GenerationObserver {
 public:
  explicit Deadline(Clock::time_point end) : end_(end) {}
  bool proceed(std::int32_t generation) override { return generation == 0 || Clock::now() < end_; }
  void generationDone(const Simulation&, std::int32_t generation) override {
    done_ = generation + 1;
  }
  std::int32_t done() const { return done_; }

 private:
  Clock::time_point end_;
  std::int32_t done_ = 0;
};

// Seconds per unit of work of one trial of the point.
double trialOf(const SweepPlan& plan, std::size_t point, std::chrono::duration<double> budget) {
  RunParameters trial = plan.points[point].parameters;
  trial.gamesPerGeneration = std::min(trial.gamesPerGeneration, kTrialGames);
  trial.roundCount = std::min(trial.roundCount, kTrialGenerations);
  if (trial.roundCount < 1 || trial.gamesPerGeneration < 1) return 0.0;
  // The seed is that of the point's first replicate: with 10 replicates, point 3 asks for run 30.
  Random rng(plan.seed(static_cast<std::int64_t>(point) * plan.replicates));
  // The clock starts before the simulation is built, so the setup counts towards both the budget
  // and the measured time.
  const auto started = Clock::now();
  Simulation simulation(trial, rng);
  Deadline deadline(started + std::chrono::duration_cast<Clock::duration>(budget));
  const GameModeSource game = [&trial] { return trial.game; };
  runGenerations(simulation, 0, trial.roundCount, game, rng, deadline);
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  // Only finished generations count as work: a trial cut off after 50 of 200 is divided by the
  // work of 50.
  trial.roundCount = deadline.done();
  return seconds / workUnits(trial);
}

}  // namespace

double workUnits(const RunParameters& p) {
  // Converting the first factor makes the whole product floating-point, so large sweeps cannot
  // overflow an integer.
  return static_cast<double>(p.nGroups) * p.groupSize * std::max(p.roundCount, 1) *
         std::max(p.gamesPerGeneration, 1);
}

TrialTiming timeTrials(const SweepPlan& plan, std::chrono::duration<double> budget,
                       std::size_t most) {
  const std::size_t count = std::min(plan.points.size(), most);
  TrialTiming timing;
  if (count == 0) return timing;
  double sum = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    // Integer steps from the first point to the last: 100 points and 8 trials give 0, 14, 28, 42,
    // 56, 70, 84 and 99. A single trial takes point 0, as count - 1 would divide by zero.
    const std::size_t point = count == 1 ? 0 : i * (plan.points.size() - 1) / (count - 1);
    sum += trialOf(plan, point, budget);
  }
  timing.points = count;
  timing.secondsPerUnit = sum / static_cast<double>(count);
  return timing;
}

}  // namespace quillmere
