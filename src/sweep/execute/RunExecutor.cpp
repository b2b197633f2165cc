// A run of a sweep is the command line's run with --seed: a fresh generator, the same loop.
#include "sweep/execute/RunExecutor.h"

#include <unistd.h>

#include <chrono>
#include <exception>

#include "model/Random.h"
#include "run/RunLoop.h"
#include "sweep/execute/RunRecorder.h"

namespace quillmere {

namespace {

std::string hostName() {
  char name[256] = {};
  // The buffer starts zeroed and its last byte is never offered, so the name is terminated even if
  // it was cut. Failure gives an empty name.
  if (gethostname(name, sizeof name - 1) != 0) return "";
  return name;
}

}  // namespace

// The plan and the stop flag are held by reference and must outlive the executor; the host name is
// looked up once for all runs.
RunExecutor::RunExecutor(const SweepPlan& plan, const std::atomic<bool>& stop)
    : plan_(plan), stop_(stop), host_(hostName()) {}

std::optional<RunResult> RunExecutor::operator()(std::int64_t run) const {
  const auto started = std::chrono::steady_clock::now();
  const RunIdentity id = plan_.identity(run);
  RunResult result;
  result.run = run;
  result.point = id.point;
  result.replicate = id.replicate;
  result.seed = plan_.seed(run);
  result.host = host_;
  // Identity, seed and host are set before the try, so a failed result still says which run it
  // was.
  try {
    const RunParameters& parameters = plan_.points.at(id.point).parameters;
    Random rng(result.seed);
    RunRecorder recorder(plan_.record, plan_.generations, stop_);
    Simulation simulation(parameters, rng);
    const GameModeSource game = [&parameters] { return parameters.game; };
    if (runGenerations(simulation, 0, parameters.roundCount, game, rng, recorder) ==
        RunEnd::Stopped) {
      // A stopped run is dropped whole, before finish, so partial statistics never pass for a
      // result.
      return std::nullopt;
    }
    recorder.finish(result);
  } catch (const std::exception& error) {
    result.failed = true;
    result.message = error.what();
  }
  result.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return result;
}

}  // namespace quillmere
