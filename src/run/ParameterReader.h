// Reads a run's parameters from a front end's boxes and applies the checks.
#pragma once

#include <optional>

#include "run/RunHost.h"
#include "run/RunParameters.h"

namespace quillmere {

// A refusal shows its message, moves the focus and gives nothing; a text that is not a
// number throws ConversionError. Neither draws nor writes anything.
std::optional<RunParameters> readRunParameters(RunHost& host);

}  // namespace quillmere
