// Recording of canvas calls and their printed form.
#include "charts/canvas/RecordingCanvas.h"

#include <ostream>

namespace quillmere {

namespace {

const char* opName(CanvasOp op) {
  switch (op) {
    case CanvasOp::Rectangle:
      return "Rectangle";
    case CanvasOp::Ellipse:
      return "Ellipse";
    case CanvasOp::MoveTo:
      return "MoveTo";
    case CanvasOp::LineTo:
      return "LineTo";
  }
  // Reached only by a value outside the enumeration; the switch has no default.
  return "?";
}

}  // namespace

// A move to (3,4) with the default pen and brush prints as "MoveTo(3,4) pen Black/1 brush White".
std::string toString(const CanvasCall& call) {
  std::string text = opName(call.op);
  text += '(' + std::to_string(call.x1) + ',' + std::to_string(call.y1);
  // The other two calls have no second corner, so their zeros are not printed.
  if (call.op == CanvasOp::Rectangle || call.op == CanvasOp::Ellipse) {
    text += ',' + std::to_string(call.x2) + ',' + std::to_string(call.y2);
  }
  text += ") pen ";
  text += nameOf(call.pen);
  text += '/' + std::to_string(call.penWidth) + " brush " + nameOf(call.brush);
  return text;
}

std::ostream& operator<<(std::ostream& out, const CanvasCall& call) {
  return out << toString(call);
}

// Copies pen and brush at the moment of the call, so later changes leave earlier entries alone.
void RecordingCanvas::record(CanvasOp op, int x1, int y1, int x2, int y2) {
  calls_.push_back({op, x1, y1, x2, y2, penColor(), penWidth(), brushColor()});
}

void RecordingCanvas::drawRectangle(int x1, int y1, int x2, int y2) {
  record(CanvasOp::Rectangle, x1, y1, x2, y2);
}

void RecordingCanvas::drawEllipse(int x1, int y1, int x2, int y2) {
  record(CanvasOp::Ellipse, x1, y1, x2, y2);
}

// The zeros equal the defaults of CanvasCall, so an expected call written without x2 and y2
// compares equal.
void RecordingCanvas::moveTo(int x, int y) { record(CanvasOp::MoveTo, x, y, 0, 0); }

void RecordingCanvas::lineTo(int x, int y) { record(CanvasOp::LineTo, x, y, 0, 0); }

// Plot shapes go to a list apart from the shape calls, so the order between the two kinds is not
// kept. Fields not set here keep their defaults. The reference is good only until the next mark is
// added, as the vector may then move its elements.
void RecordingCanvas::polyline(const std::vector<Point>& points, Rgb color, double width) {
  PlotMark& mark = marks_.emplace_back();
  mark.op = PlotOp::Polyline;
  mark.points = points;
  mark.color = color;
  mark.width = width;
}

void RecordingCanvas::fillPolygon(const std::vector<Point>& points, Rgb color, double opacity) {
  PlotMark& mark = marks_.emplace_back();
  mark.op = PlotOp::Polygon;
  mark.points = points;
  mark.color = color;
  mark.opacity = opacity;
}

// The width stays 0 here, as it belongs to polylines alone.
void RecordingCanvas::fillCircle(Point centre, double radius, Rgb color, double opacity) {
  PlotMark& mark = marks_.emplace_back();
  mark.op = PlotOp::Circle;
  mark.points = {centre};
  mark.color = color;
  mark.opacity = opacity;
  mark.radius = radius;
}

void RecordingCanvas::text(Point at, const std::string& text, const TextStyle& style) {
  PlotMark& mark = marks_.emplace_back();
  mark.op = PlotOp::Text;
  mark.points = {at};
  // The colour is stored twice, here and within the style, so that it can be read from any mark in
  // the same way.
  mark.color = style.color;
  mark.text = text;
  mark.style = style;
}

}  // namespace quillmere
