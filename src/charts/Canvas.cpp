// Colour table and the truncating front of the canvas.
#include "charts/Canvas.h"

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

void Canvas::Rectangle(double x1, double y1, double x2, double y2) {
  drawRectangle(static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2),
                static_cast<int>(y2));
}

void Canvas::Ellipse(double x1, double y1, double x2, double y2) {
  drawEllipse(static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2),
              static_cast<int>(y2));
}

void Canvas::MoveTo(double x, double y) { moveTo(static_cast<int>(x), static_cast<int>(y)); }

void Canvas::LineTo(double x, double y) { lineTo(static_cast<int>(x), static_cast<int>(y)); }

}  // namespace quillmere
