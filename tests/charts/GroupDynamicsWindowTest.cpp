// Clearing of the group dynamics window.
#include <gtest/gtest.h>

#include "ChartTestSupport.h"
#include "charts/live/GroupDynamicsWindow.h"

namespace quillmere {
namespace {

// Clears a 1021 x 190 canvas and expects one white rectangle over its full size: the red brush set
// before is replaced, while the blue pen of width 2 stays.
TEST(GroupDynamicsWindow, FillsTheWholeWindowWhiteWithTheCanvasPen) {
  RecordingCanvas canvas(1021, 190);
  canvas.setBrushColor(Color::Red);
  canvas.setPenColor(Color::Blue);
  canvas.setPenWidth(2);
  clearGroupDynamicsWindow(canvas);

  const std::vector<CanvasCall> expected = {
      testing::rectangle(0, 0, 1021, 190, {Color::Blue, 2, Color::White})};
  EXPECT_EQ(canvas.calls(), expected);
}

}  // namespace
}  // namespace quillmere
