// Canvas front: truncation of coordinates, pen and brush state, recorded form.
#include <gtest/gtest.h>

#include "ChartTestSupport.h"
#include "charts/RecordingCanvas.h"

namespace quillmere {
namespace {

using testing::ellipse;
using testing::lineTo;
using testing::moveTo;
using testing::rectangle;

TEST(Canvas, TruncatesEveryCoordinateTowardZeroOnItsOwn) {
  // Every argument position sees a fraction above one half and a negative value,
  // so rounding or flooring anywhere shows.
  struct Case {
    double a, b, c, d;
    int ta, tb, tc, td;
  };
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

TEST(RecordingCanvas, PrintsCallsWithTheirArgumentsAndStyle) {
  EXPECT_EQ(toString(rectangle(0, 0, 227, 227, {})),
            "Rectangle(0,0,227,227) pen Black/1 brush White");
  EXPECT_EQ(toString(lineTo(5, -6, {Color::Blue, 2, Color::Red})),
            "LineTo(5,-6) pen Blue/2 brush Red");
}

}  // namespace
}  // namespace quillmere
