// The parameter table as Python sees it: the keywords of run() and Simulation(), their
// command-line options, kinds, defaults and help. The stubs and docstrings are made from it.

#include "python/Bindings.h"
#include "run/ParameterTable.h"

namespace py = pybind11;

namespace quillmere::python {

namespace {

const char* kindName(ParameterKind kind) {
  switch (kind) {
    case ParameterKind::Game:
      return "game";
    case ParameterKind::Competition:
      return "competition";
    case ParameterKind::Integer:
      return "integer";
    case ParameterKind::TruncatedInteger:
      return "truncated integer";
    case ParameterKind::Decimal:
      return "decimal";
  }
  return "";
}

py::list parameterRows() {
  py::list rows;
  for (const Parameter& parameter : kParameters) {
    if (&parameter == &roundsParameter()) continue;
    rows.append(py::make_tuple(parameter.column, parameter.name, kindName(parameter.kind),
                               parameter.defaultText, parameter.help));
  }
  return rows;
}

}  // namespace

void bindParameters(py::module_& module) {
  module.def("parameters", &parameterRows,
             "The parameter table: (keyword, option, kind, default text, help) per row; the "
             "number of generations is run()'s argument generations instead.");
}

}  // namespace quillmere::python
