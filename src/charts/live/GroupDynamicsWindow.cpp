// White clearing of the group dynamics window.
#include "charts/live/GroupDynamicsWindow.h"

namespace quillmere {

void clearGroupDynamicsWindow(Canvas& canvas) {
  // The pen is left as it is; on this window it is never changed.
  canvas.setBrushColor(Color::White);
  canvas.Rectangle(0, 0, canvas.Width(), canvas.Height());
}

}  // namespace quillmere
