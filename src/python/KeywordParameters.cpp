// Ints become decimal text, floats their shortest round-trip text, as a sweep file's numbers
// do; bools are refused, since True is no number a person would type.
#include "python/KeywordParameters.h"

#include "run/OptionTexts.h"
#include "run/ParameterReader.h"
#include "run/ParameterTable.h"
#include "sweep/plan/NumberText.h"

namespace py = pybind11;

namespace quillmere::python {

namespace {

// Turns Python keyword arguments into checked run parameters, and run parameters back into a
// Python dict. Reading has two stages: first the keywords, seed and generations become texts laid
// over the table's defaults, then those texts are parsed and checked. An unknown keyword or wrong
// type therefore raises TypeError before any text is judged as a value. The first refusal ends the
// call, so no partly filled result is returned.
std::string typeName(py::handle value) { return Py_TYPE(value.ptr())->tp_name; }

std::string valueText(py::handle value, const std::string& what, const std::string& caller) {
  PyObject* object = value.ptr();
  // Accepting the index and float slots, not just int and float, admits other numeric types such
  // as numpy scalars; a str has neither slot.
  const bool number = PyIndex_Check(object) || PyFloat_Check(object) ||
                      (Py_TYPE(object)->tp_as_number && Py_TYPE(object)->tp_as_number->nb_float);
  if (PyBool_Check(object) || !number) {
    throw py::type_error(caller + " argument '" + what + "' must be a number, not " +
                         typeName(value));
  }
  // Tried before the float path, so a large integer keeps all its digits instead of being rounded
  // to a double.
  if (PyIndex_Check(object)) {
    return py::str(py::reinterpret_steal<py::object>(PyNumber_Index(object)));
  }
  const double real = PyFloat_AsDouble(object);
  // A failed conversion returns -1.0, which is also a valid value, so only the error indicator
  // tells them apart.
  if (PyErr_Occurred()) throw py::error_already_set();
  return numberText(real);
}

std::string gameText(py::handle value, const std::string& caller) {
  if (!py::isinstance<py::str>(value)) {
    throw py::type_error(caller + " argument 'game' must be str, not " + typeName(value));
  }
  return value.cast<std::string>();
}

void refuse(const std::optional<std::string>& problem) {
  if (problem) throw py::value_error(*problem);
}

}  // namespace

CheckedRun readKeywordParameters(const py::dict& keywords, py::handle seed,
                                 std::optional<py::handle> generations, const std::string& caller) {
  const Parameter& rounds = roundsParameter();
  ParameterTexts texts = ParameterTexts::defaults();
  std::optional<std::string> competition;
  std::optional<std::string> game;
  for (const auto& [key, value] : keywords) {
    const std::string column = py::str(key);
    const Parameter* parameter = findParameter(column);
    // The found row must carry exactly this column name, and the rounds row is refused because its
    // value arrives as `generations`.
    if (!parameter || parameter->column != column || parameter == &rounds) {
      throw py::type_error(caller + " got an unexpected keyword argument '" + column + "'");
    }
    switch (parameter->kind) {
      case ParameterKind::Game:
        game = gameText(value, caller);
        break;
      case ParameterKind::Competition:
        competition = valueText(value, column, caller);
        break;
      default:
        texts[*parameter] = valueText(value, column, caller);
    }
  }
  const std::string seedText = valueText(seed, "seed", caller);
  if (generations) texts[rounds] = valueText(*generations, "generations", caller);

  CheckedRun checked{};
  if (competition) {
    refuse(readCompetition(*competition, texts.competitionIndex));
    // The index was accepted just above, so it can select the item: 2 stores the text of
    // kCompetitionItems[2], which readRunParameters then reads.
    texts["competition"] = kCompetitionItems[texts.competitionIndex];
  }
  if (game) refuse(readGame(*game, texts.game));
  refuse(readSeed(seedText, checked.seed));
  auto read = readRunParameters(texts);
  if (const auto* refusal = std::get_if<ParameterRefusal>(&read)) {
    throw py::value_error(refusalText(*refusal));
  }
  checked.parameters = std::get<RunParameters>(read);
  return checked;
}

py::dict parameterValues(const RunParameters& parameters) {
  py::dict values;
  for (const Parameter& parameter : kParameters) {
    if (&parameter == &roundsParameter()) continue;
    // The visitor stores each alternative under its own C++ type, so integers and decimals reach
    // Python as int and float.
    std::visit([&](const auto& value) { values[py::str(parameter.column)] = value; },
               parameter.valueIn(parameters));
  }
  return values;
}

}  // namespace quillmere::python
