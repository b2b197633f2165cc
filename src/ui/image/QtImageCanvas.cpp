// Rasterising of the canvas calls into a QImage.
#include "ui/image/QtImageCanvas.h"

#include <QColor>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QRectF>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "charts/canvas/TextMeasure.h"
#include "ui/image/PngEncoding.h"

namespace quillmere {

namespace {

QRgb rgbValue(Color color) {
  const Rgb c = rgbOf(color);
  return qRgb(c.red, c.green, c.blue);
}

QColor qColor(Rgb c, double opacity = 1) {
  QColor color(c.red, c.green, c.blue);
  color.setAlphaF(static_cast<float>(opacity));
  return color;
}

QPolygonF polygonOf(const std::vector<Point>& points) {
  QPolygonF polygon;
  for (const Point& p : points) polygon << QPointF(p.x, p.y);
  return polygon;
}

// Pixel x is the strip x..x+1, as for the plot shapes of the SVG canvas.
void smooth(QPainter& painter) { painter.setRenderHint(QPainter::Antialiasing); }

// Qt sizes fonts in whole pixels, which would round a 7 pt label's advances by up to 2 %:
// text is drawn at this size and scaled down, so that its advances are the font's own.
constexpr double kFontPixels = 1000;

// The font file the plots are measured with, added to Qt's fonts once per process; Qt's
// font database is the process's anyway.
QString plotFontFamily() {
  static const QString family = [] {
    const int id = QFontDatabase::addApplicationFont(QString::fromUtf8(plotFontFile()));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString(kPlotFontFamily) : families.front();
  }();
  return family;
}

// Unhinted and unkerned, as the plots' text is measured.
QFont plotFont() {
  QFont font(plotFontFamily());
  font.setPixelSize(static_cast<int>(kFontPixels));
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setKerning(false);
  return font;
}

QImage whiteImage(int width, int height) {
  QImage image(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
  image.fill(qRgb(255, 255, 255));
  return image;
}

}  // namespace

QtImageCanvas::QtImageCanvas(int width, int height)
    : outerWidth_(width), outerHeight_(height), image_(whiteImage(width, height)) {}

void QtImageCanvas::setOuterSize(int width, int height) {
  outerWidth_ = width;
  outerHeight_ = height;
}

void QtImageCanvas::resizeImage(int width, int height) {
  if (width == image_.width() && height == image_.height()) {
    return;
  }
  QImage resized = whiteImage(width, height);
  const int rows = std::min(image_.height(), resized.height());
  const int bytes = std::min(image_.width(), resized.width()) * static_cast<int>(sizeof(QRgb));
  for (int y = 0; y < rows; ++y) {
    std::memcpy(resized.scanLine(y), image_.constScanLine(y), static_cast<std::size_t>(bytes));
  }
  image_ = std::move(resized);
}

void QtImageCanvas::setPixelsPerCm(double pixelsPerCm) {
  const int perMetre = static_cast<int>(std::lround(pixelsPerCm * 100));
  image_.setDotsPerMeterX(perMetre);
  image_.setDotsPerMeterY(perMetre);
}

bool QtImageCanvas::savePng(const QString& path) const {
  const std::string bytes = pngBytes(image_);
  QFile file(path);
  return !bytes.empty() && file.open(QIODevice::WriteOnly) &&
         file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
             static_cast<qint64>(bytes.size());
}

int QtImageCanvas::effectivePenWidth() const { return std::max(penWidth(), 1); }

// Inclusive bounds, clipped to the image.
void QtImageCanvas::fillClipped(int left, int top, int right, int bottom, QRgb value) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, image_.width() - 1);
  bottom = std::min(bottom, image_.height() - 1);
  if (left > right || top > bottom) {
    return;
  }
  for (int y = top; y <= bottom; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
    std::fill(row + left, row + right + 1, value);
  }
}

void QtImageCanvas::drawRectangle(int x1, int y1, int x2, int y2) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  if (x1 == x2 || y1 == y2) {
    return;
  }
  const int right = x2 - 1;
  const int bottom = y2 - 1;
  fillClipped(x1, y1, right, bottom, rgbValue(brushColor()));

  // A pen of width w is centred on the box's edge pixels: it covers w pixels
  // starting w/2 before each edge.
  const int w = effectivePenWidth();
  const int before = w / 2;
  const int after = w - 1 - before;
  const QRgb pen = rgbValue(penColor());
  fillClipped(x1 - before, y1 - before, right + after, y1 + after, pen);
  fillClipped(x1 - before, bottom - before, right + after, bottom + after, pen);
  fillClipped(x1 - before, y1 - before, x1 + after, bottom + after, pen);
  fillClipped(right - before, y1 - before, right + after, bottom + after, pen);
}

void QtImageCanvas::drawEllipse(int x1, int y1, int x2, int y2) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  if (x1 == x2 || y1 == y2) {
    return;
  }
  // A painter per ellipse is slow, and the simplex draws many of one size: rendering is
  // the same at every whole-pixel position, so it is done once and stamped.
  const EllipseStamp& stamp = ellipseStamp(x2 - x1, y2 - y1);
  const int left = x1 - stamp.margin;
  const int top = y1 - stamp.margin;
  for (int y = std::max(0, -top); y < stamp.image.height(); ++y) {
    if (top + y >= image_.height()) break;
    const auto* from = reinterpret_cast<const QRgb*>(stamp.image.constScanLine(y));
    auto* to = reinterpret_cast<QRgb*>(image_.scanLine(top + y));
    const int end = std::min(stamp.image.width(), image_.width() - left);
    for (int x = std::max(0, -left); x < end; ++x) {
      if (qAlpha(from[x]) != 0) to[left + x] = from[x] | 0xff000000u;
    }
  }
}

const QtImageCanvas::EllipseStamp& QtImageCanvas::ellipseStamp(int width, int height) {
  const int penWidth = effectivePenWidth();
  for (const EllipseStamp& stamp : ellipseStamps_) {
    if (stamp.width == width && stamp.height == height && stamp.penWidth == penWidth &&
        stamp.pen == penColor() && stamp.brush == brushColor()) {
      return stamp;
    }
  }
  const int margin = penWidth;
  QImage image(width + 2 * margin, height + 2 * margin, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setPen(QPen(QColor(rgbValue(penColor())), penWidth));
  painter.setBrush(QColor(rgbValue(brushColor())));
  // Without antialiasing a path on x is painted in pixel x, so the path runs
  // through the box's last pixels x2-1 and y2-1.
  painter.drawEllipse(QRectF(margin, margin, width - 1, height - 1));
  painter.end();
  ellipseStamps_.push_back({width, height, penWidth, penColor(), brushColor(), margin, image});
  return ellipseStamps_.back();
}

void QtImageCanvas::moveTo(int x, int y) {
  currentX_ = x;
  currentY_ = y;
}

void QtImageCanvas::lineTo(int x, int y) {
  const int w = effectivePenWidth();
  const int before = w / 2;
  const int after = w - 1 - before;
  const QRgb pen = rgbValue(penColor());

  // Bresenham from the current position; a thin line stops before its end
  // pixel, a wide one has a cap that covers it.
  int px = currentX_;
  int py = currentY_;
  const int dx = std::abs(x - px);
  const int dy = -std::abs(y - py);
  const int sx = px < x ? 1 : -1;
  const int sy = py < y ? 1 : -1;
  int error = dx + dy;
  while (px != x || py != y) {
    fillClipped(px - before, py - before, px + after, py + after, pen);
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      px += sx;
    }
    if (twice <= dx) {
      error += dx;
      py += sy;
    }
  }
  if (w > 1) {
    fillClipped(px - before, py - before, px + after, py + after, pen);
  }
  currentX_ = x;
  currentY_ = y;
}

void QtImageCanvas::polyline(const std::vector<Point>& points, Rgb color, double width) {
  QPainter painter(&image_);
  smooth(painter);
  QPen pen(qColor(color), width);
  pen.setJoinStyle(Qt::RoundJoin);
  pen.setCapStyle(Qt::FlatCap);
  painter.setPen(pen);
  painter.drawPolyline(polygonOf(points));
}

void QtImageCanvas::fillPolygon(const std::vector<Point>& points, Rgb color, double opacity) {
  QPainter painter(&image_);
  smooth(painter);
  painter.setPen(Qt::NoPen);
  painter.setBrush(qColor(color, opacity));
  painter.drawPolygon(polygonOf(points));
}

void QtImageCanvas::fillCircle(Point centre, double radius, Rgb color, double opacity) {
  QPainter painter(&image_);
  smooth(painter);
  painter.setPen(Qt::NoPen);
  painter.setBrush(qColor(color, opacity));
  painter.drawEllipse(QPointF(centre.x, centre.y), radius, radius);
}

void QtImageCanvas::text(Point at, const std::string& text, const TextStyle& style) {
  QPainter painter(&image_);
  smooth(painter);
  const QFont font = plotFont();
  painter.setFont(font);
  painter.setPen(qColor(style.color));
  const QString label = QString::fromStdString(text);
  const double scale = style.size / kFontPixels;
  const double advance = QFontMetricsF(font).horizontalAdvance(label) * scale;
  const double shift = style.anchor == TextAnchor::Start    ? 0
                       : style.anchor == TextAnchor::Middle ? advance / 2
                                                            : advance;
  painter.translate(at.x, at.y);
  if (style.vertical) painter.rotate(-90);
  painter.translate(-shift, 0);
  painter.scale(scale, scale);
  painter.drawText(QPointF(0, 0), label);
}

}  // namespace quillmere
