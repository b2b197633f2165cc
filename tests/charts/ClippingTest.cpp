// Cutting shapes to a box, and the panel canvas that cuts a panel's marks: exact pieces,
// corners and the dot moved to the edge.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "charts/canvas/Clipping.h"
#include "charts/canvas/PanelCanvas.h"
#include "charts/canvas/RecordingCanvas.h"

namespace quillmere {
namespace {

using Points = std::vector<Point>;

// Checks how polylines and polygons are cut to one box, x from 10 to 110 and y from 20 (the top)
// to 120, comparing the resulting points one by one. A polyline may fall into several pieces,
// while a polygon stays one outline that follows the box's edge where it was cut. The last test
// draws through a PanelCanvas placed over a RecordingCanvas and reads the marks that reached the
// target.
const Box kBox{10, 20, 110, 120};

// Exact comparison: the points a clip keeps or finds on an edge are exact here.
void expectPoints(const Points& actual, const Points& expected) {
  // A mismatch returns from this helper only, before the loop could index past the shorter list;
  // the calling test goes on.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    EXPECT_EQ(actual[i].x, expected[i].x) << i;
    EXPECT_EQ(actual[i].y, expected[i].y) << i;
  }
}

TEST(Clipping, APolylineBreaksIntoThePiecesInsideTheBox) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* name;
    Points line;
    // Pieces come in the order of the line. From (20, 40) to (40, 0) the line meets y = 20
    // halfway, at x = 30, and on the way back at x = 50, which makes two pieces. Points left alone
    // beside a missing value make no piece, though a line of one point does.
    std::vector<Points> pieces;
  } cases[] = {
      {"inside: as it is", {{20, 30}, {50, 60}, {100, 110}}, {{{20, 30}, {50, 60}, {100, 110}}}},
      {"a single point inside", {{50, 50}}, {{{50, 50}}}},
      {"a single point outside", {{50, 0}}, {}},
      {"out over the top and back",
       {{20, 40}, {40, 0}, {60, 40}},
       {{{20, 40}, {30, 20}}, {{50, 20}, {60, 40}}}},
      {"in from the left, on inside",
       {{0, 50}, {20, 50}, {30, 60}},
       {{{10, 50}, {20, 50}, {30, 60}}}},
      {"across the whole box", {{0, 70}, {200, 70}}, {{{10, 70}, {110, 70}}}},
      {"wholly above", {{0, 0}, {200, 10}}, {}},
      {"out under the bottom and back",
       {{60, 70}, {70, 170}, {80, 70}},
       {{{60, 70}, {65, 120}}, {{75, 120}, {80, 70}}}},
      {"a missing value drops both its segments", {{20, 30}, {30, nan}, {40, 30}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Points> pieces = clippedPolyline(c.line, kBox);
    ASSERT_EQ(pieces.size(), c.pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) expectPoints(pieces[i], c.pieces[i]);
  }
}

TEST(Clipping, APolygonKeepsItsPartInsideTheBox) {
  const struct {
    const char* name;
    Points polygon;
    // The order of the corners is checked too: the cut corners (20, 0) and (60, 0) slide down to y
    // = 20 and keep their places in the outline.
    Points kept;
  } cases[] = {
      {"inside: as it is", {{20, 30}, {50, 30}, {50, 60}}, {{20, 30}, {50, 30}, {50, 60}}},
      {"a band through the top",
       {{20, 0}, {60, 0}, {60, 40}, {20, 40}},
       {{20, 20}, {60, 20}, {60, 40}, {20, 40}}},
      {"a cell half a pixel too large",
       {{9.5, 19.5}, {60, 19.5}, {60, 60}, {9.5, 60}},
       {{10, 20}, {60, 20}, {60, 60}, {10, 60}}},
      {"wholly below", {{20, 130}, {60, 130}, {60, 140}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    expectPoints(clippedPolygon(c.polygon, kBox), c.kept);
  }
}

TEST(PanelCanvas, CutsLinesAndAreasAndMovesADotBeyondTheEdgeOntoIt) {
  RecordingCanvas target(200, 200);
  PanelCanvas panel(target, kBox);
  // One call, two marks: the line leaves through the top and comes back.
  panel.polyline({{20, 40}, {40, 0}, {60, 40}}, {1, 2, 3}, 2);
  panel.fillPolygon({{20, 130}, {60, 130}, {60, 140}}, {1, 2, 3}, 1);  // nothing left
  panel.fillCircle({50, 50}, 4, {1, 2, 3}, 1);                         // inside: as it is
  panel.fillCircle({50, 0}, 4, {1, 2, 3}, 1);                          // above: at the top
  panel.fillCircle({200, 118}, 4, {1, 2, 3}, 0.4);                     // to the right, low
  panel.text({0, 0}, "label", {10});                                   // texts pass
  const std::vector<PlotMark>& marks = target.marks();
  // Two pieces of the line, no polygon, three dots and the text.
  ASSERT_EQ(marks.size(), 6u);
  expectPoints(marks[0].points, {{20, 40}, {30, 20}});
  expectPoints(marks[1].points, {{50, 20}, {60, 40}});
  EXPECT_EQ(marks[1].width, 2);
  expectPoints(marks[2].points, {{50, 50}});
  // The centre goes a radius inside the edge, 20 + 4 = 24, so the whole dot stays in the box.
  expectPoints(marks[3].points, {{50, 24}});
  // Both axes are held on their own: 110 - 4 = 106, and 118 is moved to 120 - 4 = 116 although
  // that centre was inside.
  expectPoints(marks[4].points, {{106, 116}});
  EXPECT_EQ(marks[4].radius, 4);
  EXPECT_EQ(marks[4].opacity, 0.4);
  EXPECT_EQ(marks[5].text, "label");
  expectPoints(marks[5].points, {{0, 0}});
}

}  // namespace
}  // namespace quillmere
