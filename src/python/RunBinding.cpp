// quillmere.run and quillmere.sweep.replay: one whole run, the GIL released while it goes,
// its every generation kept.
#include <algorithm>

#include "python/Bindings.h"
#include "python/GenerationRecorder.h"
#include "python/KeywordParameters.h"
#include "python/NumpyArray.h"
#include "sweep/report/StoredRun.h"

namespace py = pybind11;

namespace quillmere::python {

namespace {

py::dict runWhole(const RunParameters& parameters, std::int32_t seed, bool recordGroups) {
  // The command line runs no generation for a count below one, and so does this.
  const std::int32_t count = std::max(parameters.roundCount, 0);
  SignalPoll signals;
  GenerationRecorder recorder(count, parameters.nGroups, recordGroups, signals);
  {
    const py::gil_scoped_release released;
    Random rng(seed);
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
  result["seed"] = seed;
  return result;
}

py::dict run(py::handle generations, py::handle seed, bool recordGroups, const py::dict& keywords) {
  const CheckedRun checked = readKeywordParameters(keywords, seed, generations, "run()");
  return runWhole(checked.parameters, checked.seed, recordGroups);
}

// The run's point and seed read as the desktop program's --replay reads them; its refusals
// are StoreErrors, which the module raises as ValueError.
py::dict replay(const std::string& database, std::int64_t run, bool recordGroups) {
  StoredRun stored;
  {
    const py::gil_scoped_release released;
    stored = readStoredRun(database, run);
  }
  return runWhole(stored.parameters, stored.seed, recordGroups);
}

}  // namespace

void bindRun(py::module_& module) {
  module.def("run", &run, py::arg("generations"), py::arg("seed"), py::arg("record_groups"),
             py::arg("keywords"),
             "One whole run; a dict of numpy arrays (shares, payoff and, with record_groups, "
             "group_shares and group_payoff), the parameters, generations and seed. quillmere.run "
             "is the documented face of this function.");
  module.def("replay", &replay, py::arg("database"), py::arg("run"), py::arg("record_groups"),
             "Run `run` of a sweep database run again from its point and seed; the dict of "
             "run(). quillmere.sweep.replay is the documented face of this function.");
}

}  // namespace quillmere::python
