// Colour table and the truncating front of the canvas.
#include "charts/Canvas.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace quillmere {

Rgb rgbOf(Color color) {
  switch (color) {
    case Color::White:
      return {255, 255, 255};
    case Color::Black:
      return {0, 0, 0};
    case Color::Red:
      return {255, 0, 0};
    case Color::Green:
      return {0, 128, 0};
    case Color::Blue:
      return {0, 0, 255};
    case Color::Aqua:
      return {0, 255, 255};
  }
  return {0, 0, 0};
}

const char* nameOf(Color color) {
  switch (color) {
    case Color::White:
      return "White";
    case Color::Black:
      return "Black";
    case Color::Red:
      return "Red";
    case Color::Green:
      return "Green";
    case Color::Blue:
      return "Blue";
    case Color::Aqua:
      return "Aqua";
  }
  return "?";
}

namespace {

// Infinities become finite so that differences of coordinates stay finite.
constexpr double kHuge = 1e300;

double finite(double v) { return std::clamp(v, -kHuge, kHuge); }

bool anyNaN(std::initializer_list<double> values) {
  return std::any_of(values.begin(), values.end(), [](double v) { return std::isnan(v); });
}

bool contains(const Box& box, Point p) {
  return p.x >= box.x1 && p.x <= box.x2 && p.y >= box.y1 && p.y <= box.y2;
}

Point clamped(const Box& box, Point p) {
  return {std::clamp(p.x, box.x1, box.x2), std::clamp(p.y, box.y1, box.y2)};
}

// Liang-Barsky: narrows [t0, t1] of a + t (b - a) to the box; false when nothing is left.
// Points that need no clipping keep their exact values.
bool clipSegment(const Box& box, Point& a, Point& b) {
  if (anyNaN({a.x, a.y, b.x, b.y})) return false;
  a = {finite(a.x), finite(a.y)};
  b = {finite(b.x), finite(b.y)};
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - box.x1, box.x2 - a.x, a.y - box.y1, box.y2 - a.y};
  double t0 = 0.0;
  double t1 = 1.0;
  for (int edge = 0; edge < 4; ++edge) {
    if (p[edge] == 0.0) {
      if (q[edge] < 0.0) return false;
      continue;
    }
    const double t = q[edge] / p[edge];
    if (p[edge] < 0.0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
  }
  const Point from = a;
  // Rounding with far-off ends can land a hair outside the box.
  if (t0 > 0.0) a = clamped(box, {from.x + t0 * dx, from.y + t0 * dy});
  if (t1 < 1.0) b = clamped(box, {from.x + t1 * dx, from.y + t1 * dy});
  return true;
}

}  // namespace

Box Canvas::clipBox() const {
  return {-kClipMargin, -kClipMargin, Width() + kClipMargin, Height() + kClipMargin};
}

// Clamping moves only edges that lie beyond the margin, out of sight.
void Canvas::Rectangle(double x1, double y1, double x2, double y2) {
  if (anyNaN({x1, y1, x2, y2})) return;
  const Box box = clipBox();
  const Point a = clamped(box, {x1, y1});
  const Point b = clamped(box, {x2, y2});
  drawRectangle(static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x),
                static_cast<int>(b.y));
}

void Canvas::Ellipse(double x1, double y1, double x2, double y2) {
  if (anyNaN({x1, y1, x2, y2})) return;
  const Box box = clipBox();
  const Point a = clamped(box, {x1, y1});
  const Point b = clamped(box, {x2, y2});
  drawEllipse(static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x),
              static_cast<int>(b.y));
}

// A pen moved far off reaches the concrete canvas only with the next line that comes back.
void Canvas::MoveTo(double x, double y) {
  penPosition_ = {x, y};
  if (!contains(clipBox(), penPosition_)) return;
  devicePosition_ = {static_cast<int>(x), static_cast<int>(y)};
  moveTo(devicePosition_.x, devicePosition_.y);
}

void Canvas::LineTo(double x, double y) {
  Point from = penPosition_;
  Point to{x, y};
  penPosition_ = to;
  if (!clipSegment(clipBox(), from, to)) return;
  const IntPoint start{static_cast<int>(from.x), static_cast<int>(from.y)};
  if (start != devicePosition_) moveTo(start.x, start.y);
  devicePosition_ = {static_cast<int>(to.x), static_cast<int>(to.y)};
  lineTo(devicePosition_.x, devicePosition_.y);
}

}  // namespace quillmere
