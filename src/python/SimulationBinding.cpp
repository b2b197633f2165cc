// quillmere.Simulation: a run stepped from Python, its state read between steps.
#include <pybind11/numpy.h>

#include "python/Bindings.h"
#include "python/KeywordParameters.h"
#include "python/NumpyArray.h"
#include "python/PopulationMeasures.h"
#include "python/SteppedSimulation.h"

namespace py = pybind11;

namespace quillmere::python {

namespace {

std::unique_ptr<SteppedSimulation> create(py::handle seed, const py::dict& keywords) {
  // The rounds box gets no text and so keeps its default, since step() decides how far the run
  // goes. A refused keyword or seed throws here, before any simulation is built.
  const CheckedRun checked = readKeywordParameters(keywords, seed, std::nullopt, "Simulation()");
  return std::make_unique<SteppedSimulation>(checked.parameters, checked.seed);
}

py::array_t<double> sharesNow(const SteppedSimulation& stepped) {
  const std::array<double, 3> now = shares(stepped.simulation());
  // numpyArray takes over a vector, so the three shares are copied out of the std::array into one.
  // The result is a snapshot: later steps leave an array already handed out unchanged.
  return numpyArray(std::vector<double>(now.begin(), now.end()), {3});
}

py::array_t<double> groupSharesNow(const SteppedSimulation& stepped) {
  std::vector<double> values;
  appendGroupShares(stepped.simulation(), values);
  // The shape must match what was appended, three values per group with the groups in index order:
  // 2 groups give 6 values, and row 1 holds the last three.
  return numpyArray(std::move(values), {stepped.parameters().nGroups, 3});
}

py::array_t<double> groupPayoffNow(const SteppedSimulation& stepped) {
  std::vector<double> values;
  appendGroupPayoffs(stepped.simulation(), values);
  return numpyArray(std::move(values), {stepped.parameters().nGroups});
}

}  // namespace

void bindSimulation(py::module_& module) {
  // No holder is named, so pybind11 keeps each instance in a std::unique_ptr, which is what create
  // returns; the Python object then owns the simulation.
  py::class_<SteppedSimulation>(module, "Simulation",
                                "A run advanced step by step; quillmere.Simulation wraps it.")
      .def(py::init(&create), py::arg("seed"), py::arg("keywords"))
      .def("step", &SteppedSimulation::step, py::arg("n"), "Advances n generations.")
      .def_property_readonly("generation", &SteppedSimulation::generation,
                             "The generations done so far.")
      .def_property_readonly("shares", &sharesNow, "Grabber, Sharer and Punisher shares now.")
      .def_property_readonly(
          "payoff", [](const SteppedSimulation& s) { return payoffPerGame(s.simulation()); },
          "The average payoff per game of the last generation.")
      .def_property_readonly("group_shares", &groupSharesNow, "Every group's shares now.")
      .def_property_readonly("group_payoff", &groupPayoffNow, "Every group's mean payoff now.")
      .def_property_readonly(
          "parameters", [](const SteppedSimulation& s) { return parameterValues(s.parameters()); },
          "The run's parameters by keyword.");
}

}  // namespace quillmere::python
