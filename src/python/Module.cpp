// The extension module behind the Python package `quillmere`; the package's own files give
// it its Python face (keyword signatures, results, docstrings).
#include <pybind11/pybind11.h>

#include "python/Bindings.h"
#include "python/SignalPoll.h"
#include "sweep/plan/SweepFile.h"
#include "sweep/store/ResultStore.h"

namespace py = pybind11;

namespace {

// A sweep file or a database refused as input is a bad value; a database that fails in use
// is an operating-system error, as a failed write is for Python's own files.
void translateSweepErrors(std::exception_ptr error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const quillmere::SweepFileError& refused) {
    PyErr_SetString(PyExc_ValueError, refused.what());
  } catch (const quillmere::StoreError& store) {
    PyErr_SetString(
        store.kind() == quillmere::StoreError::Kind::Refused ? PyExc_ValueError : PyExc_OSError,
        store.what());
  }
}

}  // namespace

PYBIND11_MODULE(_quillmere, module) {
  module.doc() = "The C++ engine of Quillmere; use it through the package `quillmere`.";
  py::register_exception_translator(translateSweepErrors);
  quillmere::python::bindParameters(module);
  quillmere::python::bindRun(module);
  quillmere::python::bindSimulation(module);
  quillmere::python::bindSweep(module);
  quillmere::python::bindStatistics(module);
  quillmere::python::bindPalette(module);
  // Before the interpreter finalizes, calls under way in other threads stop and end.
  py::module_::import("atexit").attr("register")(
      py::cpp_function(&quillmere::python::SignalPoll::stopCallsAtExit));
}
