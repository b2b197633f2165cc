// quillmere.sweep: the C++ runner into a database, and the database's tables read through
// the store, as the export reads them.

#include <array>
#include <utility>

#include "python/Bindings.h"
#include "python/SweepThread.h"
#include "python/TableColumns.h"
#include "run/ParameterTable.h"
#include "sweep/execute/MetricTable.h"
#include "sweep/store/ResultStore.h"

namespace py = pybind11;

namespace quillmere::python {

namespace {

constexpr std::array<std::pair<const char*, ResultStore::Table>, 4> kTables{{
    {"runs", ResultStore::Table::Runs},
    {"series", ResultStore::Table::Series},
    {"groups", ResultStore::Table::Groups},
    {"points", ResultStore::Table::Points},
}};

// The GIL released while the database is read, taken again to build the columns.
py::dict readSweep(const std::string& path) {
  std::array<TableColumns, kTables.size()> tables;
  std::vector<std::string> swept;
  {
    const py::gil_scoped_release released;
    ResultStore store = ResultStore::openForReading(path);
    for (std::size_t t = 0; t < kTables.size(); ++t) {
      store.read(
          kTables[t].second,
          [&](const std::vector<std::string>& names) { tables[t].header(names); },
          [&](const std::vector<Cell>& cells) { tables[t].row(cells); });
    }
    for (const std::string& name : store.swept()) {
      const Parameter* parameter = findParameter(name);
      swept.push_back(parameter ? std::string(parameter->column) : name);
    }
  }
  py::dict result;
  for (std::size_t t = 0; t < kTables.size(); ++t) result[kTables[t].first] = tables[t].toPython();
  result["swept"] = swept;
  return result;
}

}  // namespace

void bindSweep(py::module_& module) {
  module.def("run_sweep", &runSweepInterruptibly, py::arg("sweep_file"), py::arg("database"),
             py::arg("jobs"),
             "Runs every run of the sweep file not yet in the database; gives the failed runs.");
  module.def(
      "metric_names",
      [] {
        std::vector<std::string> names;
        for (const RunMetric& metric : kRunMetrics) names.emplace_back(metric.name);
        return names;
      },
      "The run metrics of the runs table, in their order there.");
  module.def("read_sweep", &readSweep, py::arg("database"),
             "The tables runs, series, groups and points as (names, {name: column}), and the "
             "swept parameters' keywords under 'swept'.");
}

}  // namespace quillmere::python
