// The steps go through the run loop with first and end generations, which is what makes a
// run in pieces the run done at once: competition and every draw depend on the generation.
#include "python/SteppedSimulation.h"

#include <pybind11/pybind11.h>

#include <limits>
#include <memory>

#include "python/SignalPoll.h"
#include "run/RunLoop.h"

namespace py = pybind11;

namespace quillmere::python {

namespace {

// Counts the generations done and lets Ctrl-C stop the steps.
class StepObserver : public GenerationObserver {
 public:
  StepObserver(SignalPoll& signals, std::int32_t& generation)
      : signals_(signals), generation_(generation) {}

  bool proceed(std::int32_t) override { return !signals_.raised(); }
  void generationDone(const Simulation&, std::int32_t generation) override {
    generation_ = generation + 1;
  }

 private:
  SignalPoll& signals_;
  std::int32_t& generation_;
};

}  // namespace

SteppedSimulation::SteppedSimulation(const RunParameters& parameters, std::int32_t seed)
    : parameters_(parameters),
      rng_(seed),
      simulation_(parameters_, rng_),
      gameMode_([game = parameters.game] { return game; }) {}

void SteppedSimulation::step(std::int32_t generations) {
  if (generations < 0) throw py::value_error("step(): n must not be negative");
  if (generations > std::numeric_limits<std::int32_t>::max() - generation_) {
    throw py::value_error("step(): the generations would pass 2147483647");
  }
  // Another Python thread may call while the GIL is released.
  if (stepping_) throw std::runtime_error("step(): the simulation is stepping in another thread");
  SignalPoll signals;
  StepObserver observer(signals, generation_);
  {
    stepping_ = true;
    const std::unique_ptr<bool, void (*)(bool*)> done(&stepping_,
                                                      [](bool* flag) { *flag = false; });
    const py::gil_scoped_release released;
    runGenerations(simulation_, generation_, generation_ + generations, gameMode_, rng_, observer);
  }
  signals.raiseIfRaised();
}

}  // namespace quillmere::python
