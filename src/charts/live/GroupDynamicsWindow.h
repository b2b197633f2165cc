// The one chart window that no writer draws on, cleared once per run.
#pragma once

#include "charts/canvas/Canvas.h"

namespace quillmere {

void clearGroupDynamicsWindow(Canvas& canvas);

}  // namespace quillmere
