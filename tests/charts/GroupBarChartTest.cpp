// Group bar chart: grid of cells and the three bars of every group.
#include <gtest/gtest.h>

#include "ChartTestSupport.h"
#include "charts/live/GroupBarChart.h"

namespace quillmere {
namespace {

using testing::rectangle;
using testing::setShares;

// Checks a chart that lays groups out row by row in a square grid and draws three bars in each
// cell. The backgrounds of all cells are recorded first, then green, red and blue for each group,
// so the first bar of group i is call nGroups + 3 * i. The tests fill the shares, draw on a 227 x
// 227 canvas and compare rectangles picked out by that index. These four styles differ only in the
// brush.
constexpr testing::Style kCell{Color::Black, 1, Color::Aqua};
constexpr testing::Style kGreen{Color::Black, 1, Color::Green};
constexpr testing::Style kRed{Color::Black, 1, Color::Red};
constexpr testing::Style kBlue{Color::Black, 1, Color::Blue};

TEST(GroupBarGrid, CellSizeComesFromWidthAndHeightLessTwentyDivGridSide) {
  struct Case {
    int width, height, nGroups;
    int gridSide;
    double cw, ch, u;
  };
  // For 227 x 227 and 25 groups the side is 5, the width 227 / 5 = 45 and the height (227 - 20) /
  // 5 = 41, both whole-number divisions; u is a tenth of the width, 4.5.
  const Case cases[] = {
      {227, 227, 25, 5, 45, 41, 4.5},
      {696, 480, 25, 5, 139, 92, 13.9},
      {227, 227, 4, 2, 113, 103, 11.3},
      {227, 227, 10, 3, 75, 69, 7.5},  // not a square: the side is truncated
  };
  for (const Case& c : cases) {
    const GroupBarGrid grid = groupBarGrid(c.width, c.height, c.nGroups);
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << ", " << c.nGroups);
    EXPECT_EQ(grid.gridSide, c.gridSide);
    EXPECT_EQ(grid.cw, c.cw);
    EXPECT_EQ(grid.ch, c.ch);
    EXPECT_DOUBLE_EQ(grid.u, c.u);
  }
}

class GroupBarChartTest : public ::testing::Test {
 protected:
  RecordingCanvas canvas{227, 227};
  GroupArray groups{};
};

TEST_F(GroupBarChartTest, PaintsAllCellsRowByRowBeforeAnyBar) {
  for (CGroup& group : groups) setShares(group, 0.2, 0.3, 0.5);
  drawGroupBars(canvas, groups, 25);

  const auto& calls = canvas.calls();
  ASSERT_EQ(calls.size(), 25u + 3 * 25u);
  for (int i = 0; i < 25; ++i) {
    EXPECT_EQ(calls[i].op, CanvasOp::Rectangle) << i;
    EXPECT_EQ(calls[i].brush, Color::Aqua) << i;
  }
  EXPECT_EQ(calls[0], rectangle(0, 0, 45, 41, kCell));
  // Cell 7 is row 1, column 2: x = 2 * 45 = 90 and y = 1 * 41 = 41.
  EXPECT_EQ(calls[7], rectangle(90, 41, 135, 82, kCell));
  EXPECT_EQ(calls[24], rectangle(180, 164, 225, 205, kCell));
  for (int i = 0; i < 25; ++i) {
    EXPECT_EQ(calls[25 + 3 * i].brush, Color::Green) << i;
    EXPECT_EQ(calls[26 + 3 * i].brush, Color::Red) << i;
    EXPECT_EQ(calls[27 + 3 * i].brush, Color::Blue) << i;
  }
}

TEST_F(GroupBarChartTest, BarsRiseFromTheCellBottomByTheirShare) {
  struct Case {
    const char* name;
    int group;
    double grabber, sharerField, punisher;
    CanvasCall green, red, blue;
  };
  // With u = 4.5 the bars span 1 to 3, 4 to 6 and 7 to 9 u, so green runs from 4.5 to 13.5,
  // truncated to 4 and 13. A share of 0.5 puts the top at 41 - 20.5 = 20.5, recorded as 20. A
  // share of zero still records a rectangle, with no height.
  const Case cases[] = {
      {"half Grabbers, half Sharers", 0, 0.5, 0.5, 0.0, rectangle(4, 20, 13, 41, kGreen),
       rectangle(18, 20, 27, 41, kRed), rectangle(31, 41, 40, 41, kBlue)},
      {"pure Punishers", 0, 0.0, 0.0, 1.0, rectangle(4, 41, 13, 41, kGreen),
       rectangle(18, 41, 27, 41, kRed), rectangle(31, 0, 40, 41, kBlue)},
      {"Sharer bar is the remainder, not freqSharer", 0, 0.5, 0.9, 0.0,
       rectangle(4, 20, 13, 41, kGreen), rectangle(18, 20, 27, 41, kRed),
       rectangle(31, 41, 40, 41, kBlue)},
      {"group 7 sits in column 2, row 1", 7, 0.5, 0.5, 0.0, rectangle(94, 61, 103, 82, kGreen),
       rectangle(108, 61, 117, 82, kRed), rectangle(121, 82, 130, 82, kBlue)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GroupArray local{};
    setShares(local[c.group], c.grabber, c.sharerField, c.punisher);
    // The fixture's canvas serves every case, so old calls must go before the indices below count
    // from zero.
    canvas.clearCalls();
    drawGroupBars(canvas, local, 25);
    const std::size_t firstBar = 25 + 3 * static_cast<std::size_t>(c.group);
    ASSERT_EQ(canvas.calls().size(), 100u);
    EXPECT_EQ(canvas.calls()[firstBar], c.green);
    EXPECT_EQ(canvas.calls()[firstBar + 1], c.red);
    EXPECT_EQ(canvas.calls()[firstBar + 2], c.blue);
  }
}

TEST_F(GroupBarChartTest, DrawsOnlyTheGroupsInUse) {
  // Every group gets shares, also those past the fourth, so drawing too many would show in the
  // count.
  for (CGroup& group : groups) setShares(group, 0.0, 0.0, 1.0);
  drawGroupBars(canvas, groups, 4);  // a 2 x 2 grid of 113 x 103 cells

  const auto& calls = canvas.calls();
  ASSERT_EQ(calls.size(), 4u + 3 * 4u);
  EXPECT_EQ(calls[3], rectangle(113, 103, 226, 206, kCell));
  // Group 3 starts at x = 113 and u is 11.3: 113 + 79.1 gives 192 and 113 + 101.7 gives 214.
  EXPECT_EQ(calls.back(), rectangle(192, 103, 214, 206, kBlue));
}

}  // namespace
}  // namespace quillmere
