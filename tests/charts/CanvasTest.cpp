// Canvas front: truncation of coordinates, pen and brush state, recorded form.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

#include "ChartTestSupport.h"
#include "charts/canvas/RecordingCanvas.h"

namespace quillmere {
namespace {

using testing::ellipse;
using testing::lineTo;
using testing::moveTo;
using testing::rectangle;
using testing::Style;

// Drives a RecordingCanvas with drawing calls and compares the list it recorded, in order, with
// calls built by the helpers of the test support header. A recorded call carries integer arguments
// plus the pen colour, pen width and brush colour in force when it was made, so one comparison
// checks geometry and state together. With far-off, infinite or not-a-number input the list may
// hold moved points, an extra MoveTo or nothing at all. The last test checks the printed form of a
// call.
TEST(Canvas, TruncatesEveryCoordinateTowardZeroOnItsOwn) {
  // Every argument position sees a fraction above one half and a negative value,
  // so rounding or flooring anywhere shows.
  struct Case {
    double a, b, c, d;
    int ta, tb, tc, td;
  };
  // Truncation takes 136.7 to 136 and 0.6 to 0, where rounding gives 137 and 1. It takes -2.7 to
  // -2 and -0.9 to 0, where flooring gives -3 and -1.
  const Case cases[] = {
      {136.7, -2.7, 0.6, -0.9, 136, -2, 0, 0},
      {-0.9, 0.6, -2.7, 136.7, 0, 0, -2, 136},
  };
  for (const Case& c : cases) {
    RecordingCanvas canvas(100, 100);
    canvas.Rectangle(c.a, c.b, c.c, c.d);
    canvas.Ellipse(c.a, c.b, c.c, c.d);
    canvas.MoveTo(c.a, c.b);
    canvas.LineTo(c.c, c.d);

    // The empty style means the defaults of Style: black pen, width 1, white brush. They have to
    // agree with the state a new canvas starts in.
    const std::vector<CanvasCall> expected = {
        rectangle(c.ta, c.tb, c.tc, c.td, {}),
        ellipse(c.ta, c.tb, c.tc, c.td, {}),
        moveTo(c.ta, c.tb, {}),
        lineTo(c.tc, c.td, {}),
    };
    EXPECT_EQ(canvas.calls(), expected);
  }
}

TEST(Canvas, StartsWithThinBlackPenAndWhiteBrushAndKeepsSettingsBetweenCalls) {
  RecordingCanvas canvas(100, 100);
  canvas.Rectangle(0, 0, 1, 1);
  canvas.setPenColor(Color::Blue);
  canvas.setPenWidth(2);
  canvas.setBrushColor(Color::Aqua);
  canvas.Ellipse(0, 0, 1, 1);
  canvas.MoveTo(3, 4);
  // Set between MoveTo and LineTo, so the two ends of one line are recorded with different pens:
  // the style is taken at each call, and the earlier MoveTo keeps Blue.
  canvas.setPenColor(Color::Green);
  canvas.LineTo(5, 6);

  const std::vector<CanvasCall> expected = {
      rectangle(0, 0, 1, 1, {Color::Black, 1, Color::White}),
      ellipse(0, 0, 1, 1, {Color::Blue, 2, Color::Aqua}),
      moveTo(3, 4, {Color::Blue, 2, Color::Aqua}),
      lineTo(5, 6, {Color::Green, 2, Color::Aqua}),
  };
  EXPECT_EQ(canvas.calls(), expected);
}

TEST(Canvas, ColoursHaveTheirPlatformValues) {
  struct Case {
    Color color;
    int red, green, blue;
  };
  // Green is the half-bright 0, 128, 0, while the green part of Aqua is the full 255.
  const Case cases[] = {
      {Color::White, 255, 255, 255}, {Color::Black, 0, 0, 0},  {Color::Red, 255, 0, 0},
      {Color::Green, 0, 128, 0},     {Color::Blue, 0, 0, 255}, {Color::Aqua, 0, 255, 255},
  };
  for (const Case& c : cases) {
    const Rgb rgb = rgbOf(c.color);
    EXPECT_EQ(rgb.red, c.red) << nameOf(c.color);
    EXPECT_EQ(rgb.green, c.green) << nameOf(c.color);
    EXPECT_EQ(rgb.blue, c.blue) << nameOf(c.color);
  }
}

// Far-off coordinates are clipped in double to the canvas grown by the margin (here
// -65536 to 65636 both ways) before truncation; only what comes back into it is drawn.
TEST(Canvas, FarOffCoordinatesAreClippedBeforeTruncation) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const Style s{};
  struct Case {
    const char* name;
    std::function<void(Canvas&)> draw;
    std::vector<CanvasCall> expected;
  };
  const Case cases[] = {
      {"line out of sight upwards ends on the margin",
       [](Canvas& c) {
         c.MoveTo(10, 10);
         c.LineTo(10, -1e12);
       },
       {moveTo(10, 10, s), lineTo(10, -65536, s)}},
      {"line between two far-off points is dropped",
       [](Canvas& c) {
         // The MoveTo alone leaves no trace either: a start out of sight is recorded only once a
         // line from it comes into view.
         c.MoveTo(10, -1e12);
         c.LineTo(20, -1e12);
       },
       {}},
      {"line coming back starts where it enters the margin",
       [](Canvas& c) {
         // The line crosses y = -65536 at x = 30 - 10 * 65546 / 1e12, just under 30, so clipping
         // in double and then truncating gives 29.
         c.MoveTo(20, -1e12);
         c.LineTo(30, 10);
       },
       {moveTo(29, -65536, s), lineTo(30, 10, s)}},
      {"line across the canvas is cut on both sides",
       [](Canvas& c) {
         c.MoveTo(-1e15, 50.5);
         c.LineTo(1e15, 50.5);
       },
       {moveTo(-65536, 50, s), lineTo(65636, 50, s)}},
      {"the pen goes on from the unclipped end",
       [](Canvas& c) {
         // Had the pen been left at the clipped 65636, the second line would run along the margin
         // and be drawn. From 3e9 it is dropped, and the third line needs its own MoveTo where it
         // enters, at (65636, 10).
         c.MoveTo(0, 0);
         c.LineTo(3e9, 0);
         c.LineTo(3e9, 10);
         c.LineTo(5, 10);
       },
       {moveTo(0, 0, s), lineTo(65636, 0, s), moveTo(65636, 10, s), lineTo(5, 10, s)}},
      {"a line just inside the margin is left alone",
       [](Canvas& c) {
         // Both ends lie exactly on corners of the grown canvas, so its bounds count as inside.
         c.MoveTo(-65536, 65636);
         c.LineTo(65636, -65536);
       },
       {moveTo(-65536, 65636, s), lineTo(65636, -65536, s)}},
      {"infinite and not-a-number ends",
       [](Canvas& c) {
         // Only the line to infinity is drawn, cut at 65636. A line with a not-a-number end is
         // dropped, and so is the one to (7, 8), because its start is not a number.
         c.MoveTo(10, 10);
         c.LineTo(10, kInf);
         c.LineTo(kNaN, 5);
         c.MoveTo(kNaN, 5);
         c.LineTo(7, 8);
       },
       {moveTo(10, 10, s), lineTo(10, 65636, s)}},
      {"rectangle edges far off are pulled in to the margin",
       [](Canvas& c) { c.Rectangle(-1e300, 5, kInf, 1e10); },
       {rectangle(-65536, 5, 65636, 65636, s)}},
      {"shapes with not-a-number are left out",
       [](Canvas& c) {
         c.Rectangle(kNaN, 0, 1, 1);
         c.Ellipse(0, 0, 1, kNaN);
       },
       {}},
      {"ellipse corners far off are pulled in to the margin",
       [](Canvas& c) { c.Ellipse(-3e9, 2, 4, 3e9); },
       {ellipse(-65536, 2, 4, 65636, s)}},
  };
  for (const Case& c : cases) {
    RecordingCanvas canvas(100, 100);
    c.draw(canvas);
    EXPECT_EQ(canvas.calls(), c.expected) << c.name;
  }
}

TEST(RecordingCanvas, PrintsCallsWithTheirArgumentsAndStyle) {
  EXPECT_EQ(toString(rectangle(0, 0, 227, 227, {})),
            "Rectangle(0,0,227,227) pen Black/1 brush White");
  EXPECT_EQ(toString(lineTo(5, -6, {Color::Blue, 2, Color::Red})),
            "LineTo(5,-6) pen Blue/2 brush Red");
}

}  // namespace
}  // namespace quillmere
