// Colour table and the truncating front of the canvas.
#include "charts/canvas/Canvas.h"

#include "charts/canvas/Clipping.h"

namespace quillmere {

// Maps the named colours to RGB values and names, and passes pen and shape calls on to a concrete
// canvas as integers. Shapes are clamped and lines clipped to an enlarged canvas area before the
// conversion. For lines two pen positions are kept, the exact one the caller asked for and the
// integer one last handed on, and LineTo brings them together when they differ.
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
  // Reached only by a value outside the enumeration.
  return "?";
}

Box Canvas::clipBox() const {
  return {-kClipMargin, -kClipMargin, Width() + kClipMargin, Height() + kClipMargin};
}

// Clamping moves only edges that lie beyond the margin, out of sight.
void Canvas::Rectangle(double x1, double y1, double x2, double y2) {
  // Clamping cannot repair a NaN, and converting one to int is undefined, so the shape is dropped.
  if (anyNaN({x1, y1, x2, y2})) return;
  const Box box = clipBox();
  const Point a = clampedInto(box, {x1, y1});
  const Point b = clampedInto(box, {x2, y2});
  drawRectangle(static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x),
                static_cast<int>(b.y));
}

void Canvas::Ellipse(double x1, double y1, double x2, double y2) {
  if (anyNaN({x1, y1, x2, y2})) return;
  const Box box = clipBox();
  const Point a = clampedInto(box, {x1, y1});
  const Point b = clampedInto(box, {x2, y2});
  drawEllipse(static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x),
              static_cast<int>(b.y));
}

// A pen moved far off reaches the concrete canvas only with the next line that comes back.
void Canvas::MoveTo(double x, double y) {
  // Stored before the check, so that a following LineTo starts from the true point and keeps its
  // slope.
  penPosition_ = {x, y};
  if (!inside(clipBox(), penPosition_)) return;
  devicePosition_ = {static_cast<int>(x), static_cast<int>(y)};
  moveTo(devicePosition_.x, devicePosition_.y);
}

void Canvas::LineTo(double x, double y) {
  Point from = penPosition_;
  Point to{x, y};
  // Has to come before clipping, which may move to; the next line continues from the requested end
  // even if nothing of this one is drawn.
  penPosition_ = to;
  if (!clipSegment(clipBox(), from, to)) return;
  const IntPoint start{static_cast<int>(from.x), static_cast<int>(from.y)};
  // The pen is moved only if the line does not start where the last one ended. A line from x =
  // -100000 to 0 enters at -65536, so the pen is first set there.
  if (start != devicePosition_) moveTo(start.x, start.y);
  devicePosition_ = {static_cast<int>(to.x), static_cast<int>(to.y)};
  lineTo(devicePosition_.x, devicePosition_.y);
}

}  // namespace quillmere
