// quillmere.run: one whole run, the GIL released while it goes, its every generation kept.
#include <algorithm>

#include "python/Bindings.h"
#include "python/GenerationRecorder.h"
#include "python/KeywordParameters.h"
#include "python/NumpyArray.h"

namespace py = pybind11;

namespace quillmere::python {

namespace {

py::dict run(py::handle generations, py::handle seed, bool recordGroups, const py::dict& keywords) {
  const CheckedRun checked = readKeywordParameters(keywords, seed, generations, "run()");
  const RunParameters& parameters = checked.parameters;
  // The command line runs no generation for a count below one, and so does this.
  const std::int32_t count = std::max(parameters.roundCount, 0);
  SignalPoll signals;
  GenerationRecorder recorder(count, parameters.nGroups, recordGroups, signals);
  {
    const py::gil_scoped_release released;
    Random rng(checked.seed);
    Simulation simulation(parameters, rng);
    const GameModeSource game = [&parameters] { return parameters.game; };
    runGenerations(simulation, 0, count, game, rng, recorder);
  }
  signals.raiseIfRaised();

  const py::ssize_t nGroups = parameters.nGroups;
  py::dict result;
  result["shares"] = numpyArray(std::move(recorder.shares), {count, 3});
  result["payoff"] = numpyArray(std::move(recorder.payoff), {count});
  if (recordGroups) {
    result["group_shares"] = numpyArray(std::move(recorder.groupShares), {count, nGroups, 3});
    result["group_payoff"] = numpyArray(std::move(recorder.groupPayoff), {count, nGroups});
  }
  result["parameters"] = parameterValues(parameters);
  result["generations"] = count;
  result["seed"] = checked.seed;
  return result;
}

}  // namespace

void bindRun(py::module_& module) {
  module.def("run", &run, py::arg("generations"), py::arg("seed"), py::arg("record_groups"),
             py::arg("keywords"),
             "One whole run; a dict of numpy arrays (shares, payoff and, with record_groups, "
             "group_shares and group_payoff), the parameters, generations and seed. quillmere.run "
             "is the documented face of this function.");
}

}  // namespace quillmere::python
