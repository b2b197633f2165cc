// quillmere.sweep: the C++ runner into a database, and the database's tables read through
// the store, as the export reads them.

#include <array>
#include <utility>

#include "analysis/MetricStatistics.h"
#include "python/Bindings.h"
#include "python/SweepThread.h"
#include "python/TableColumns.h"
#include "run/ParameterTable.h"
#include "sweep/execute/MetricTable.h"
#include "sweep/execute/WarmUpCheck.h"
#include "sweep/plan/SweepFile.h"
#include "sweep/store/ResultStore.h"

namespace py = pybind11;

namespace quillmere::python {

namespace {

// The texts become keys of read_sweep's dict. readSweep sizes its array from this list and pairs
// the two by index, so an entry added here is read and returned with no other change.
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
    // Until this block ends only C++ values may be touched: TableColumns gathers plain vectors and
    // swept holds std::strings. The store is declared after the release, so it is closed before
    // the GIL is taken back, also when a read throws.
    const py::gil_scoped_release released;
    ResultStore store = ResultStore::openForReading(path);
    // A sweep run meanwhile adds runs: every table as of one moment.
    store.readAsOne([&] {
      for (std::size_t t = 0; t < kTables.size(); ++t) {
        // The names have to arrive before the first row, because header() makes the columns that
        // row() indexes.
        store.read(
            kTables[t].second,
            [&](const std::vector<std::string>& names) { tables[t].header(names); },
            [&](const std::vector<Cell>& cells) { tables[t].row(cells); });
      }
      // A swept name found in the parameter table is given as its column, the keyword Python uses;
      // a name the table lacks passes through as stored.
      for (const std::string& name : store.swept()) {
        const Parameter* parameter = findParameter(name);
        swept.push_back(parameter ? std::string(parameter->column) : name);
      }
    });
  }
  py::dict result;
  for (std::size_t t = 0; t < kTables.size(); ++t) result[kTables[t].first] = tables[t].toPython();
  result["swept"] = swept;
  return result;
}

// The summary's statistics of one metric over one point's runs, as the program computes them.
py::dict statisticsOf(const std::string& name, const std::vector<std::optional<double>>& values) {
  // The metric's table entry supplies the kind and bounds the statistics are computed with, so a
  // name without an entry cannot go on and raises ValueError.
  const RunMetric* metric = findMetric(name);
  if (!metric) throw py::value_error(unknownMetric(name));
  const MetricStatistics s = metricStatistics(metric->kind, metric->bounds, values);
  // Both branches are wrapped in py::object because a float and None have no common type for the
  // conditional. A statistic without a value thus stays in the dict as None, and its key is
  // present for every metric.
  const auto number = [](const std::optional<double>& value) -> py::object {
    return value ? py::object(py::float_(*value)) : py::object(py::none());
  };
  py::dict row;
  row["n"] = s.n;
  row["missing"] = s.missing;
  row["mean"] = number(s.mean);
  row["sd"] = number(s.sd);
  row["q1"] = number(s.lowerQuartile);
  row["median"] = number(s.median);
  row["q3"] = number(s.upperQuartile);
  row["count"] = s.count ? py::object(py::int_(*s.count)) : py::object(py::none());
  row["share"] = number(s.share);
  // Without an interval both ends are None, and the two flags below are false, so cut is None as
  // well.
  row["ci_low"] = number(s.interval ? std::optional<double>(s.interval->low) : std::nullopt);
  row["ci_high"] = number(s.interval ? std::optional<double>(s.interval->high) : std::nullopt);
  const bool low = s.interval && s.interval->cutLow, high = s.interval && s.interval->cutHigh;
  // An interval cut only at its lower end gives "low", one cut at both ends "both", and one cut at
  // neither None.
  row["cut"] = low && high ? py::object(py::str("both"))
               : low       ? py::object(py::str("low"))
               : high      ? py::object(py::str("high"))
                           : py::object(py::none());
  return row;
}

// The record window's first generation, from the sweep file the database was made from.
std::int32_t windowStart(const std::string& path) {
  // The result is a plain integer, which pybind11 turns into a Python object only after this
  // function has returned and the GIL is held again.
  const py::gil_scoped_release released;
  ResultStore store = ResultStore::openForReading(path);
  return parseSweepFile(store.status().sweepFile, path).record.windowFrom;
}

std::size_t lateWarmUps(const std::vector<std::optional<double>>& ends, std::int32_t windowFrom) {
  std::size_t late = 0;
  // The bool adds 0 or 1. With a window from 100, ends of 120, None and 80 count 2: the first is
  // late, the second never came.
  for (const auto& end : ends) late += warmUpOutlastsWindowStart(end, windowFrom);
  return late;
}

}  // namespace

void bindSweep(py::module_& module) {
  module.def("metric_statistics", &statisticsOf, py::arg("metric"), py::arg("values"),
             "The summary's statistics of a metric over a point's runs (None: no value).");
  module.def("window_start", &windowStart, py::arg("database"),
             "The record window's first generation of the database's sweep.");
  module.def("warmup_late", &lateWarmUps, py::arg("warmup_ends"), py::arg("window_start"),
             "The runs whose warm-up ends after the window starts, or never (None).");
  // Bound without a call guard: runSweepInterruptibly needs the GIL on entry to make its
  // SignalPoll and releases it itself, so a guard releasing it first would break both steps.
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
