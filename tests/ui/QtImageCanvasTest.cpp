// Pixels of the image canvas: box and line conventions, clipping, sizes, PNG output.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QString>
#include <initializer_list>
#include <string>

#include "charts/live/SimplexChart.h"
#include "model/CGroup.h"
#include "support/TempFolder.h"
#include "ui/image/PngEncoding.h"
#include "ui/image/QtImageCanvas.h"

namespace quillmere {
namespace {

// qRgb sets alpha to 255, as image.pixel() does for a format without alpha, so the two values can
// be compared whole.
QRgb rgb(Color color) {
  const Rgb c = rgbOf(color);
  return qRgb(c.red, c.green, c.blue);
}

struct Pixel {
  int x, y;
  Color color;
};

// Uses EXPECT, not ASSERT, so one run reports every wrong pixel in the list with its coordinates
// and the colour it should have. The coordinates must lie inside the image.
void expectPixels(const QImage& image, std::initializer_list<Pixel> pixels) {
  for (const Pixel& p : pixels) {
    EXPECT_EQ(image.pixel(p.x, p.y), rgb(p.color))
        << "pixel (" << p.x << ", " << p.y << ") should be " << nameOf(p.color);
  }
}

// Antialiased shapes and a gradient of reds: the bytes decode to each pixel as drawn, without
// an alpha channel, and to the resolution Qt's own writer gives.
TEST(PngEncoding, BytesDecodeToEveryPixelAndTheResolution) {
  QtImageCanvas canvas(300, 200);
  // One line for each red value from 0 to 255, so every byte value occurs in the red channel. A
  // line of width 1 centred on x + 0.5 spans x to x + 1; for x = 10 that is column 10 alone.
  for (int x = 0; x < 256; ++x) {
    canvas.polyline({{x + 0.5, 0}, {x + 0.5, 40}}, {static_cast<std::uint8_t>(x), 128, 0}, 1);
  }
  canvas.fillCircle({150, 120}, 30.3, {0, 114, 178}, 0.45);
  // The first segment runs through the circle: at x = 150 it is at about y = 124, close to the
  // centre at y = 120. Its slant and the fractional widths add blended edge colours to the plain
  // gradient.
  canvas.polyline({{0, 199}, {299, 50}, {10, 60}}, {213, 94, 0}, 2.7);
  const QImage& image = canvas.image();
  const std::string bytes = pngBytes(image);
  QImage read;
  // The length is passed explicitly because PNG data contains zero bytes. An image that failed to
  // load would make the comparisons below meaningless, hence ASSERT.
  ASSERT_TRUE(read.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                                static_cast<int>(bytes.size()), "PNG"));
  // QImage equality also compares the format, and the reader may choose a different one, so the
  // decoded image is converted first. Equality does not cover the resolution, which is why that is
  // checked separately.
  EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), image);
  EXPECT_EQ(read.dotsPerMeterX(), image.dotsPerMeterX());
  EXPECT_EQ(read.dotsPerMeterY(), image.dotsPerMeterY());
  // Asked of the image as read, since the conversion above yields a copy that has no alpha channel
  // in any case.
  EXPECT_FALSE(read.hasAlphaChannel());
}

TEST(QtImageCanvas, StartsWhiteWithOuterSizeEqualToImageSize) {
  QtImageCanvas canvas(30, 20);
  EXPECT_EQ(canvas.Width(), 30);
  EXPECT_EQ(canvas.Height(), 20);
  EXPECT_EQ(canvas.image().size(), QSize(30, 20));
  expectPixels(canvas.image(), {{0, 0, Color::White}, {29, 19, Color::White}});
}

TEST(QtImageCanvas, RectangleOutlinesAndFillsTheBoxUpToButExcludingTheSecondCorner) {
  QtImageCanvas canvas(12, 10);
  canvas.setBrushColor(Color::Red);
  // The box covers columns 2 to 6 and rows 2 to 5. Its outline takes the outer ring, which leaves
  // columns 3 to 5 of rows 3 and 4 for the brush. No pen is set, so the black outline also pins
  // the default pen.
  canvas.Rectangle(2, 2, 7, 6);
  expectPixels(canvas.image(), {
                                   {2, 2, Color::Black},  // first corner
                                   {6, 5, Color::Black},  // last pixel inside the box
                                   {6, 3, Color::Black},
                                   {4, 5, Color::Black},
                                   {3, 3, Color::Red},  // interior
                                   {5, 4, Color::Red},
                                   {7, 3, Color::White},  // x2 itself is outside
                                   {4, 6, Color::White},  // y2 itself is outside
                                   {1, 1, Color::White},
                               });
}

TEST(QtImageCanvas, EmptyRectangleDrawsNothing) {
  QtImageCanvas canvas(12, 10);
  canvas.setBrushColor(Color::Blue);
  // Six wide but zero high, since y1 equals y2. Every pixel is checked, because even a one-pixel
  // outline along row 5 would be wrong.
  canvas.Rectangle(2, 5, 8, 5);
  for (int x = 0; x < 12; ++x) {
    for (int y = 0; y < 10; ++y) {
      ASSERT_EQ(canvas.image().pixel(x, y), rgb(Color::White)) << x << ", " << y;
    }
  }
}

TEST(QtImageCanvas, ThinLinesLeaveOutTheirEndPixel) {
  // The lists refer to arrays that live as long as the cases array only because each Case is
  // initialized directly with braces. Giving Case a constructor that takes the lists would leave
  // them dangling.
  struct Case {
    const char* name;
    std::initializer_list<std::pair<int, int>> path;  // MoveTo the first, LineTo the rest
    std::initializer_list<Pixel> pixels;
  };
  // Going from (1, 1) to (5, 1) lights columns 1 to 4. In the last case (5, 1) is lit all the
  // same, because the second segment starts there.
  const Case cases[] = {
      {"horizontal",
       {{1, 1}, {5, 1}},
       {{1, 1, Color::Black}, {4, 1, Color::Black}, {5, 1, Color::White}, {0, 1, Color::White}}},
      {"right to left",
       {{5, 1}, {1, 1}},
       {{5, 1, Color::Black}, {2, 1, Color::Black}, {1, 1, Color::White}}},
      {"diagonal",
       {{1, 3}, {4, 6}},
       {{1, 3, Color::Black}, {2, 4, Color::Black}, {3, 5, Color::Black}, {4, 6, Color::White}}},
      {"zero length", {{7, 7}, {7, 7}}, {{7, 7, Color::White}}},
      {"a second LineTo continues from the end of the first",
       {{1, 1}, {5, 1}, {5, 4}},
       {{4, 1, Color::Black}, {5, 1, Color::Black}, {5, 3, Color::Black}, {5, 4, Color::White}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QtImageCanvas canvas(10, 10);
    auto point = c.path.begin();
    // Each path needs at least one point, as the first is read without a check.
    canvas.MoveTo(point->first, point->second);
    for (++point; point != c.path.end(); ++point) {
      canvas.LineTo(point->first, point->second);
    }
    expectPixels(canvas.image(), c.pixels);
  }
}

TEST(QtImageCanvas, EllipseFitsTheSameBoxAsARectangle) {
  QtImageCanvas canvas(14, 14);
  canvas.setBrushColor(Color::Red);
  // The box covers columns and rows 2 to 10, so the centre is (6, 6) and the outline touches the
  // box at 2 and 10 on both axes.
  canvas.Ellipse(2, 2, 11, 11);
  expectPixels(canvas.image(),
               {
                   {6, 6, Color::Red},
                   {2, 6, Color::Black},
                   {10, 6, Color::Black},
                   {6, 2, Color::Black},
                   {6, 10, Color::Black},
                   {1, 6, Color::White},
                   {11, 6, Color::White},
                   {6, 11, Color::White},
                   {2, 2, Color::White},  // the box's corner lies outside the ellipse
               });
}

// Ellipses are rendered once per size and stamped; a stamp must give exactly the pixels
// that painting the ellipse in place gives, also where it is clipped at the edges.
TEST(QtImageCanvas, StampedEllipsesMatchEllipsesPaintedInPlace) {
  // The boxes vary in size and pen width. The one from (-4, -3) is cut at the left and top, and
  // the one from (35, 36) at the right and bottom of the 40 by 40 canvas.
  const struct {
    int x1, y1, x2, y2, penWidth;
  } cases[] = {{83, 142, 92, 151, 2}, {84, 143, 93, 151, 2}, {10, 10, 30, 18, 1},
               {-4, -3, 6, 5, 2},     {35, 36, 45, 45, 1},   {36, 30, 50, 44, 3}};
  for (const auto& c : cases) {
    QtImageCanvas canvas(40, 40);
    canvas.setPenWidth(c.penWidth);
    canvas.setPenColor(Color::Blue);
    canvas.setBrushColor(Color::Red);
    canvas.Ellipse(c.x1, c.y1, c.x2, c.y2);
    canvas.Ellipse(c.x1, c.y1, c.x2, c.y2);  // the second call uses the stamp

    // Format and white background must match the canvas, since equality compares both. A new
    // QImage has undefined content until it is filled.
    QImage painted(40, 40, QImage::Format_RGB32);
    painted.fill(qRgb(255, 255, 255));
    QPainter painter(&painted);
    painter.setPen(QPen(QColor(0, 0, 255), c.penWidth));
    painter.setBrush(QColor(255, 0, 0));
    // Qt centres the pen on the rectangle's edge, while the canvas leaves out the second corner,
    // hence the 1 taken off. For x from 10 to 30 the width is 19, which puts the right edge at 29.
    painter.drawEllipse(QRectF(c.x1, c.y1, c.x2 - 1 - c.x1, c.y2 - 1 - c.y1));
    painter.end();
    EXPECT_TRUE(canvas.image() == painted) << c.x1 << "," << c.y1 << " pen " << c.penWidth;
  }
}

TEST(QtImageCanvas, ShapesPartlyOutsideAreClippedWithoutMovingTheirEdges) {
  QtImageCanvas canvas(20, 20);
  canvas.setBrushColor(Color::Aqua);
  // The outline falls at -5 and 299, out of sight, so the corner pixels show the brush. Clamping
  // the box to the canvas instead would draw black edges at 0 and 19.
  canvas.Rectangle(-5, -5, 300, 300);
  canvas.MoveTo(-100, 5);
  canvas.LineTo(100, 5);
  expectPixels(canvas.image(), {
                                   {0, 0, Color::Aqua},
                                   {19, 19, Color::Aqua},
                                   {0, 5, Color::Black},
                                   {19, 5, Color::Black},
                               });
}

// A line to a far-off point used to overflow int and walk billions of pixels; clipped, it
// gives the pixels of the line's visible part, and a line far off draws nothing.
TEST(QtImageCanvas, FarOffLinesDrawTheirVisiblePartOnly) {
  struct Case {
    const char* name;
    std::initializer_list<std::pair<double, double>> path;  // MoveTo the first, LineTo the rest
    std::initializer_list<Pixel> pixels;
  };
  // The white neighbours (9, 8) and (8, 9) show that clipping keeps the slope of the diagonal. In
  // the last case both segments stay far above row 0.
  const Case cases[] = {
      {"straight up out of sight",
       {{3, 5}, {3, -1e12}},
       {{3, 5, Color::Blue}, {3, 0, Color::Blue}, {3, 6, Color::White}, {4, 0, Color::White}}},
      {"diagonal to the far corner",
       {{0, 0}, {1e15, 1e15}},
       {{0, 0, Color::Blue}, {9, 9, Color::Blue}, {9, 8, Color::White}, {8, 9, Color::White}}},
      {"back from far off",
       {{-1e18, 7}, {6, 7}},
       {{0, 7, Color::Blue}, {5, 7, Color::Blue}, {6, 7, Color::White}}},
      {"far off all the way",
       {{-1e12, -1e12}, {1e12, -1e12}, {1e12, -2e12}},
       {{0, 0, Color::White}, {9, 0, Color::White}, {9, 9, Color::White}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QtImageCanvas canvas(10, 10);
    canvas.setPenColor(Color::Blue);
    auto point = c.path.begin();
    canvas.MoveTo(point->first, point->second);
    for (++point; point != c.path.end(); ++point) canvas.LineTo(point->first, point->second);
    expectPixels(canvas.image(), c.pixels);
  }
}

TEST(QtImageCanvas, FarOffRectangleFillsTheCanvasWithoutItsFarOutline) {
  QtImageCanvas canvas(10, 10);
  canvas.setBrushColor(Color::Aqua);
  // The corners are far beyond the range of int. Pixel (5, 0) would turn black if the top edge
  // were pulled to the canvas border.
  canvas.Rectangle(-1e300, -1e12, 1e300, 1e12);
  expectPixels(canvas.image(), {{0, 0, Color::Aqua}, {9, 9, Color::Aqua}, {5, 0, Color::Aqua}});
}

TEST(QtImageCanvas, OuterSizeIsSetApartFromTheImageWhichKeepsItsContentWhenResized) {
  QtImageCanvas canvas(10, 10);
  canvas.setBrushColor(Color::Green);
  canvas.Rectangle(0, 0, 10, 10);
  canvas.setOuterSize(227, 227);
  // The old pixels stay at the top left, unscaled, and the new columns 10 to 14 and rows 10 and 11
  // are white. Scaling would have put green at (12, 5), which would come from about (8, 4).
  canvas.resizeImage(15, 12);

  EXPECT_EQ(canvas.Width(), 227);
  EXPECT_EQ(canvas.Height(), 227);
  EXPECT_EQ(canvas.image().size(), QSize(15, 12));
  expectPixels(canvas.image(), {
                                   {0, 0, Color::Black},
                                   {5, 5, Color::Green},
                                   {12, 5, Color::White},
                                   {5, 11, Color::White},
                               });
}

// GoogleTest builds a new fixture for each test, so each starts with a white canvas and the
// default pen. The three shares add up to 1.
class QtSimplexTest : public ::testing::Test {
 protected:
  QtSimplexTest() {
    groups[0].freqGrabber = 0.25;
    groups[0].freqSharer = 0.5;
    groups[0].freqPunisher = 0.25;
  }

  // The pixel coordinates in the tests below hold for this size only.
  QtImageCanvas canvas{227, 227};
  GroupArray groups{};
};

TEST_F(QtSimplexTest, TriangleDiscAndBackgroundLandOnTheirPixels) {
  drawSimplex(canvas, groups, 1);
  expectPixels(canvas.image(), {
                                   {110, 33, Color::Blue},    // apex
                                   {110, 185, Color::Blue},   // base
                                   {87, 146, Color::Red},     // disc of G = P = 0.25
                                   {110, 100, Color::White},  // inside the triangle
                                   {150, 60, Color::White},   // outside it
                                   {0, 100, Color::Black},    // clearing outline, fresh pen
                               });
}

TEST_F(QtSimplexTest, LaterCallsOutlineTheClearedWindowWithTheBluePen) {
  drawSimplex(canvas, groups, 1);
  // The pen colour persists between calls: the first call leaves it blue, so this one clears the
  // window with a blue outline where a single call leaves a black one.
  drawSimplex(canvas, groups, 1);
  expectPixels(canvas.image(), {{0, 100, Color::Blue}, {100, 0, Color::Blue}});
}

TEST_F(QtSimplexTest, SavedPngReadsBackWithSizeAndPixels) {
  drawSimplex(canvas, groups, 1);
  // Must stay in scope until the file has been read back.
  const test::TempFolder folder;
  const QString path = QString::fromStdString((folder.path() / "simplex.png").string());
  ASSERT_TRUE(canvas.savePng(path));

  const QImage read(path);
  // Loading reports failure only through a null image, whose pixels cannot be read, so the test
  // stops here in that case.
  ASSERT_FALSE(read.isNull());
  EXPECT_EQ(read.size(), QSize(227, 227));
  EXPECT_EQ(read.pixel(87, 146), rgb(Color::Red));
  EXPECT_EQ(read.pixel(110, 33), rgb(Color::Blue));
}

}  // namespace
}  // namespace quillmere
