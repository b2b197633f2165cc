// The one chart window that no writer draws on, cleared once per run.
#pragma once

#include "charts/Canvas.h"

namespace quillmere {

void clearGroupDynamicsWindow(Canvas& canvas);

}  // namespace quillmere
