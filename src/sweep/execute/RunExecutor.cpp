// The run goes through the run driver exactly as on the command line with --seed.
#include "sweep/execute/RunExecutor.h"

#include <unistd.h>

#include <chrono>
#include <exception>

#include "model/Random.h"
#include "run/RunDriver.h"
#include "run/RunLog.h"
#include "sweep/execute/RunRecorder.h"
#include "sweep/execute/SweepRunHost.h"

namespace quillmere {

namespace {

std::string hostName() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return "";
  return name;
}

}  // namespace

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
  try {
    Random rng(result.seed);
    RunLog log{RunLog::NoFile{}};
    RunRecorder recorder(plan_.record, plan_.generations);
    SweepRunHost host(plan_.points.at(id.point), recorder, stop_);
    RunDriver driver(host, log, rng);
    host.attach(driver);
    switch (driver.runSimulation()) {
      case RunDriver::Outcome::Stopped:
        return std::nullopt;
      case RunDriver::Outcome::Finished:
        recorder.finish(result);
        break;
      default:
        result.failed = true;
        result.message = host.message();
    }
  } catch (const std::exception& error) {
    result.failed = true;
    result.message = error.what();
  }
  result.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return result;
}

}  // namespace quillmere
