// The parts of the module `quillmere._quillmere`, one per bound concept.
#pragma once

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

namespace quillmere::python {

void bindParameters(pybind11::module_& module);
void bindRun(pybind11::module_& module);
void bindSimulation(pybind11::module_& module);
void bindSweep(pybind11::module_& module);
void bindStatistics(pybind11::module_& module);
void bindPalette(pybind11::module_& module);

}  // namespace quillmere::python
