// Simplex chart: clearing, triangle and one disc per group.
#include <gtest/gtest.h>

#include "ChartTestSupport.h"
#include "charts/live/SimplexChart.h"

namespace quillmere {
namespace {

using testing::concat;
using testing::ellipse;
using testing::rectangle;
using testing::setShares;
using testing::stroke;

// The values are the pen's colour, its width and the fill colour, in that order.
constexpr testing::Style kTrianglePen{Color::Blue, 2, Color::White};
constexpr testing::Style kDisc{Color::Blue, 2, Color::Red};

class SimplexChartTest : public ::testing::Test {
 protected:
  RecordingCanvas canvas{227, 227};
  GroupArray groups{};
};

TEST_F(SimplexChartTest, FirstCallClearsWithFreshPenThenDrawsTriangleAndDisc) {
  // The shares are given as Grabber, Sharer, Punisher. The disc expected below fits a centre near
  // (88, 147): a quarter of Grabbers and half of the quarter of Punishers move it 0.375 * 176 = 66
  // right of 22, and 0.25 * 152 = 38 up from 185.
  setShares(groups[0], 0.25, 0.5, 0.25);
  drawSimplex(canvas, groups, 1);

  const std::vector<CanvasCall> expected = concat({
      {rectangle(0, 0, 227, 227, {Color::Black, 1, Color::White})},
      stroke(110, 33, 22, 185, kTrianglePen),
      stroke(22, 185, 198, 185, kTrianglePen),
      stroke(198, 185, 110, 33, kTrianglePen),
      {ellipse(83, 142, 92, 151, kDisc)},
  });
  EXPECT_EQ(canvas.calls(), expected);
}

TEST_F(SimplexChartTest, LaterCallsClearWithWhiteBrushAndTheBluePenLeftByTheTriangle) {
  setShares(groups[0], 0.25, 0.5, 0.25);
  drawSimplex(canvas, groups, 1);
  // The count is also the index of the second drawing's first call, the clearing rectangle.
  const std::size_t firstCallSize = canvas.calls().size();
  drawSimplex(canvas, groups, 1);

  ASSERT_EQ(canvas.calls().size(), 2 * firstCallSize);
  EXPECT_EQ(canvas.calls()[firstCallSize],
            rectangle(0, 0, 227, 227, {Color::Blue, 2, Color::White}));
}

TEST_F(SimplexChartTest, DrawsOneDiscPerGroupInUseInIndexOrder) {
  struct Case {
    double grabber, punisher;
    CanvasCall disc;
  };
  const Case cases[] = {
      {0.25, 0.25, ellipse(83, 142, 92, 151, kDisc)},
      {0.0, 1.0, ellipse(105, 28, 114, 37, kDisc)},    // pure Punishers: on the apex (110, 33)
      {0.0, 0.0, ellipse(17, 181, 26, 189, kDisc)},    // pure Sharers: bottom left (22, 185)
      {1.0, 0.0, ellipse(193, 181, 202, 189, kDisc)},  // pure Grabbers: bottom right (198, 185)
  };
  const int nGroups = static_cast<int>(std::size(cases));
  for (int i = 0; i < nGroups; ++i) {
    setShares(groups[i], cases[i].grabber, 1 - cases[i].grabber - cases[i].punisher,
              cases[i].punisher);
  }
  // If this group were drawn, a fifth ellipse would fail the size check below.
  setShares(groups[nGroups], 0.5, 0.0, 0.5);  // beyond nGroups: never drawn

  drawSimplex(canvas, groups, nGroups);

  std::vector<CanvasCall> discs;
  for (const CanvasCall& call : canvas.calls()) {
    if (call.op == CanvasOp::Ellipse) discs.push_back(call);
  }
  // This must stop the test on a mismatch, because the loop below indexes discs by group.
  ASSERT_EQ(discs.size(), std::size(cases));
  for (int i = 0; i < nGroups; ++i) {
    EXPECT_EQ(discs[i], cases[i].disc) << "group " << i;
  }
}

TEST(SimplexGeometry, WidthAndHeightScaleTheirOwnAxis) {
  // The sides differ so that a mixed-up axis shows: the apex is at 5 * 69 = 345 across and 1.5 *
  // 48 = 72 down, and the base runs from 69 to 9 * 69 = 621.
  RecordingCanvas canvas(696, 480);  // gx = 69, gy = 48
  GroupArray groups{};
  drawSimplex(canvas, groups, 0);

  const std::vector<CanvasCall> expected = concat({
      {rectangle(0, 0, 696, 480, {Color::Black, 1, Color::White})},
      stroke(345, 72, 69, 404, kTrianglePen),
      stroke(69, 404, 621, 404, kTrianglePen),
      stroke(621, 404, 345, 72, kTrianglePen),
  });
  EXPECT_EQ(canvas.calls(), expected);
}

}  // namespace
}  // namespace quillmere
