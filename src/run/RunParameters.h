// The values of one run, as read from the parameter boxes.
#pragma once

#include <cstdint>

#include "model/Generation.h"
#include "model/ModelParameters.h"

namespace quillmere {

struct RunParameters : ModelParameters {
  std::int32_t roundCount = 10000;
  // A run without a window plays one game throughout; the window asks its radio buttons
  // before every pass of games instead.
  GameMode game = GameMode::Punishment;
};

}  // namespace quillmere
