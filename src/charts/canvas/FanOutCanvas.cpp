// Forwarding of canvas calls to every target.
#include "charts/canvas/FanOutCanvas.h"

namespace quillmere {

// Must run before any target call that paints with the target's own pen or brush, because setting
// a colour on this canvas does not reach the targets.
void FanOutCanvas::syncPenAndBrush(Canvas& target) const {
  target.setPenColor(penColor());
  target.setPenWidth(penWidth());
  target.setBrushColor(brushColor());
}

// The coordinates are whole already, so the targets' truncation leaves them as they are.
void FanOutCanvas::drawRectangle(int x1, int y1, int x2, int y2) {
  for (Canvas* target : targets_) {
    syncPenAndBrush(*target);
    // Goes through the target's public call, which leads to its own drawRectangle.
    target->Rectangle(x1, y1, x2, y2);
  }
}

void FanOutCanvas::drawEllipse(int x1, int y1, int x2, int y2) {
  for (Canvas* target : targets_) {
    syncPenAndBrush(*target);
    target->Ellipse(x1, y1, x2, y2);
  }
}

// Nothing is painted by a move, so pen and brush wait for the lineTo that follows. Each target
// keeps its own current point.
void FanOutCanvas::moveTo(int x, int y) {
  for (Canvas* target : targets_) target->MoveTo(x, y);
}

void FanOutCanvas::lineTo(int x, int y) {
  for (Canvas* target : targets_) {
    syncPenAndBrush(*target);
    target->LineTo(x, y);
  }
}

// Colour and width travel as arguments in the plot calls, so no pen or brush has to be synced
// first. Targets are served in list order.
void FanOutCanvas::polyline(const std::vector<Point>& points, Rgb color, double width) {
  for (Canvas* target : targets_) target->polyline(points, color, width);
}

void FanOutCanvas::fillPolygon(const std::vector<Point>& points, Rgb color, double opacity) {
  for (Canvas* target : targets_) target->fillPolygon(points, color, opacity);
}

void FanOutCanvas::fillCircle(Point centre, double radius, Rgb color, double opacity) {
  for (Canvas* target : targets_) target->fillCircle(centre, radius, color, opacity);
}

void FanOutCanvas::text(Point at, const std::string& text, const TextStyle& style) {
  for (Canvas* target : targets_) target->text(at, text, style);
}

}  // namespace quillmere
