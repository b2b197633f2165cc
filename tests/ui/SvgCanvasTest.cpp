// The SVG canvas against the image canvas: both drawn from one set of calls, the SVG
// rendered by Qt Svg and compared pixel by pixel; the markup parsed as XML.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "charts/canvas/FanOutCanvas.h"
#include "charts/canvas/SvgCanvas.h"
#include "charts/live/AveragePayoffChart.h"
#include "charts/live/GroupBarChart.h"
#include "charts/live/SimplexChart.h"
#include "charts/live/StrategyTimeSeries.h"
#include "model/PopulationStatistics.h"
#include "model/Random.h"
#include "model/Simulation.h"
#include "ui/image/QtImageCanvas.h"

namespace quillmere {
namespace {

QImage rendered(const SvgCanvas& svg) {
  QSvgRenderer renderer(QByteArray::fromStdString(svg.document()));
  EXPECT_TRUE(renderer.isValid());
  QImage image(svg.Width(), svg.Height(), QImage::Format_RGB32);
  image.fill(Qt::black);  // the SVG's own white background must cover this
  QPainter painter(&image);
  renderer.render(&painter);
  return image;
}

// Pixels that differ, and of those the ones more than three pixels away from any pixel that
// the image paints in one of the lines' colours: antialiasing may only touch the lines.
struct Difference {
  int pixels = 0;
  int awayFromLines = 0;
};

Difference compare(const QImage& image, const QImage& svg, std::vector<Color> lineColours = {}) {
  const auto lineNear = [&](int x, int y) {
    for (int v = std::max(0, y - 3); v <= std::min(image.height() - 1, y + 3); ++v) {
      for (int u = std::max(0, x - 3); u <= std::min(image.width() - 1, x + 3); ++u) {
        for (const Color colour : lineColours) {
          const Rgb c = rgbOf(colour);
          if (image.pixel(u, v) == qRgb(c.red, c.green, c.blue)) return true;
        }
      }
    }
    return false;
  };
  Difference d;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) == svg.pixel(x, y)) continue;
      ++d.pixels;
      if (!lineNear(x, y)) ++d.awayFromLines;
    }
  }
  return d;
}

// Element names and how often each occurs; fails the test on malformed XML.
std::map<std::string, int> elementCounts(const std::string& document) {
  std::map<std::string, int> counts;
  QXmlStreamReader xml(QByteArray::fromStdString(document));
  while (!xml.atEnd()) {
    if (xml.readNext() == QXmlStreamReader::StartElement) {
      ++counts[xml.name().toString().toStdString()];
    }
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  return counts;
}

struct Pair {
  Pair(int width, int height) : image(width, height), svg(width, height) {}
  QtImageCanvas image;
  SvgCanvas svg;
  FanOutCanvas both{{&image, &svg}};
};

// Boxes, straight lines and their clipping cover whole pixels, so they match exactly.
TEST(SvgCanvas, AxisAlignedShapesMatchTheImagePixelForPixel) {
  struct Case {
    const char* name;
    std::function<void(Canvas&)> draw;
  };
  const Case cases[] = {
      {"boxes with pens 1 to 3, one-pixel boxes, a reversed and an empty box",
       [](Canvas& c) {
         c.setBrushColor(Color::Aqua);
         for (int w = 1; w <= 3; ++w) {
           c.setPenWidth(w);
           c.setPenColor(w == 2 ? Color::Blue : Color::Black);
           c.Rectangle(5 + 20 * w, 5, 18 + 20 * w, 17);
           c.Rectangle(5 + 20 * w, 22, 6 + 20 * w, 30);
           c.Rectangle(10 + 20 * w, 22, 16 + 20 * w, 23);
         }
         c.setBrushColor(Color::Green);
         c.Rectangle(50, 45, 40, 35);
         c.Rectangle(10, 40, 10, 50);
       }},
      {"horizontal and vertical lines with pens 1 to 3, zero-length lines",
       [](Canvas& c) {
         for (int w = 1; w <= 3; ++w) {
           c.setPenWidth(w);
           c.setPenColor(Color::Red);
           c.MoveTo(4, 10 * w);
           c.LineTo(40, 10 * w);
           c.LineTo(40, 10 * w + 7);
           c.MoveTo(60 + 5 * w, 40);
           c.LineTo(60 + 5 * w, 20);
           c.MoveTo(50, 45 + 3 * w);
           c.LineTo(50, 45 + 3 * w);
         }
       }},
      {"shapes partly outside are clipped at the edges",
       [](Canvas& c) {
         c.setBrushColor(Color::Aqua);
         c.Rectangle(-5, -5, 30, 300);
         c.setPenWidth(3);
         c.Rectangle(60, 40, 300, 70);
         c.MoveTo(-100, 20);
         c.LineTo(100, 20);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pair pair(80, 60);
    c.draw(pair.both);
    const Difference d = compare(pair.image.image(), rendered(pair.svg));
    EXPECT_EQ(d.pixels, 0);
  }
}

// A short run's charts, drawn every generation as the command line draws them.
class SvgChartsTest : public ::testing::Test {
 protected:
  static constexpr int kGenerations = 300;

  void SetUp() override {
    Random rng;
    Simulation simulation(ModelParameters{}, rng);
    const GameModeSource mode = [] { return GameMode::Punishment; };
    StrategyTimeSeries series;
    AveragePayoffChart payoff;
    for (int g = 0; g < kGenerations; ++g) {
      simulation.advance(g, mode, rng);
      const GroupArray& groups = simulation.groups();
      drawSimplex(simplex.both, groups, 25);
      drawGroupBars(bars.both, groups, 25);
      // Wide steps, so that the curves have slanted segments to compare.
      series.draw(strategies.both, strategySums(groups, 25), 25, g * 20);
      payoff.draw(averagePayoff.both, groups, 25, g * 20, 5);
    }
  }

  Pair simplex{227, 227};
  Pair bars{227, 227};
  Pair strategies{681, 217};
  Pair averagePayoff{681, 217};
};

TEST_F(SvgChartsTest, GroupBarsMatchPixelForPixel) {
  EXPECT_EQ(compare(bars.image.image(), rendered(bars.svg)).pixels, 0);
}

// Slanted lines and ellipse outlines are antialiased in the SVG rendering; the image
// paints them pixel by pixel (a line's ends differ most). Further than three pixels from
// the lines both agree exactly, and at most 5 % of the pixels differ (the simplex: 3.8 %).
TEST_F(SvgChartsTest, ChartsWithSlantedLinesDifferOnlyAlongTheLines) {
  const struct {
    const char* name;
    Pair& pair;
    std::vector<Color> lineColours;
  } charts[] = {{"simplex", simplex, {Color::Blue}},
                {"strategies", strategies, {Color::Blue, Color::Green, Color::Red}},
                {"average payoff", averagePayoff, {Color::Blue}}};
  for (const auto& chart : charts) {
    SCOPED_TRACE(chart.name);
    const QImage& image = chart.pair.image.image();
    const Difference d = compare(image, rendered(chart.pair.svg), chart.lineColours);
    EXPECT_EQ(d.awayFromLines, 0);
    EXPECT_LE(d.pixels, image.width() * image.height() / 20) << d.pixels;
  }
}

TEST(SvgCanvas, ARepaintedChartHoldsOnlyTheShapesOfItsLastDrawing) {
  GroupArray groups{};
  for (CGroup& group : groups) {
    group.freqGrabber = 0.25;
    group.freqPunisher = 0.5;
  }
  SvgCanvas svg(227, 227);
  drawGroupBars(svg, groups, 25);
  drawGroupBars(svg, groups, 25);
  // The background, then per group a cell and three bars, each a fill and an outline.
  EXPECT_EQ(elementCounts(svg.document()),
            (std::map<std::string, int>{{"svg", 1}, {"rect", 1 + 25 * 4}, {"path", 25 * 4}}));
}

TEST_F(SvgChartsTest, MarkupIsWellFormedAndHoldsOneGenerationsShapes) {
  // The clearing box, three strokes of the triangle and a disc per group.
  EXPECT_EQ(elementCounts(simplex.svg.document()),
            (std::map<std::string, int>{
                {"svg", 1}, {"rect", 1}, {"path", 1}, {"line", 3}, {"ellipse", 25}}));
  const auto series = elementCounts(strategies.svg.document());
  EXPECT_GT(series.at("line"), 0);
  EXPECT_LE(series.at("line"), 3 * kGenerations);
}

TEST(SvgCanvas, PlotShapesAndTextBecomeElementsWithTheirAttributes) {
  SvgCanvas svg(100, 50);
  svg.polyline({{1, 2}, {3.25, 4}}, {0, 128, 0}, 1.5);
  svg.fillPolygon({{0, 0}, {10, 0}, {10, 10}}, {255, 0, 0}, 0.25);
  svg.fillCircle({5, 6}, 2, {0, 0, 255}, 1);
  svg.text({20, 30}, "a < b & \"c\"", {12, TextAnchor::Middle, true, {1, 2, 3}});
  const std::string doc = svg.document();
  EXPECT_EQ(
      elementCounts(doc),
      (std::map<std::string, int>{
          {"svg", 1}, {"rect", 1}, {"polyline", 1}, {"polygon", 1}, {"circle", 1}, {"text", 1}}));
  for (const char* part : {
           R"(<polyline points="1,2 3.25,4" fill="none" stroke="#008000" stroke-width="1.5")",
           R"(<polygon points="0,0 10,0 10,10" fill="#ff0000" fill-opacity="0.25"/>)",
           R"(<circle cx="5" cy="6" r="2" fill="#0000ff"/>)",
           R"x(<text x="20" y="30" font-size="12" fill="#010203" text-anchor="middle" )x"
           R"x(transform="rotate(-90 20 30)">a &lt; b &amp; &quot;c&quot;</text>)x",
       }) {
    EXPECT_NE(doc.find(part), std::string::npos) << part;
  }
}

}  // namespace
}  // namespace quillmere
