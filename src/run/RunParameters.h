// The values of one run, as read from the parameter boxes.
#pragma once

#include <cstdint>

#include "model/ModelParameters.h"

namespace quillmere {

struct RunParameters : ModelParameters {
  std::int32_t roundCount = 10000;
};

}  // namespace quillmere
