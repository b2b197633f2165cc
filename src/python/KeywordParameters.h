// A run's parameters from Python keywords: the parameter table's columns, each value turned
// into the text the command line would be given and read with the command line's checks.
#pragma once

#include <pybind11/pybind11.h>

#include <cstdint>
#include <optional>
#include <string>

#include "run/RunParameters.h"

namespace quillmere::python {

struct CheckedRun {
  RunParameters parameters;
  std::int32_t seed;
};

// `keywords` maps columns to values, `generations` gives the rounds box its text (nothing
// keeps the default) and `caller` names the function in a TypeError. Throws TypeError for a
// keyword the table lacks or a value of the wrong type, and ValueError with the command
// line's "--option: problem" for a value it refuses, checking in the command line's order.
CheckedRun readKeywordParameters(const pybind11::dict& keywords, pybind11::handle seed,
                                 std::optional<pybind11::handle> generations,
                                 const std::string& caller);

// The run's values by column, the rounds left out: what a result reports of its parameters.
pybind11::dict parameterValues(const RunParameters& parameters);

}  // namespace quillmere::python
