// Cutting a panel's marks to the panel and handing them on.
#include "charts/canvas/PanelCanvas.h"

#include "charts/canvas/Clipping.h"

namespace quillmere {

void PanelCanvas::polyline(const std::vector<Point>& points, Rgb color, double width) {
  for (const std::vector<Point>& piece : clippedPolyline(points, panel_)) {
    target_.polyline(piece, color, width);
  }
}

void PanelCanvas::fillPolygon(const std::vector<Point>& points, Rgb color, double opacity) {
  const std::vector<Point> kept = clippedPolygon(points, panel_);
  if (!kept.empty()) target_.fillPolygon(kept, color, opacity);
}

// The whole dot stays inside, so a dot at the edge stands for a value at or beyond it.
void PanelCanvas::fillCircle(Point centre, double radius, Rgb color, double opacity) {
  if (anyNaN({centre.x, centre.y})) return;
  const Box room{panel_.x1 + radius, panel_.y1 + radius, panel_.x2 - radius, panel_.y2 - radius};
  target_.fillCircle(clampedInto(room, centre), radius, color, opacity);
}

void PanelCanvas::text(Point at, const std::string& text, const TextStyle& style) {
  target_.text(at, text, style);
}

void PanelCanvas::syncPenAndBrush() {
  target_.setPenColor(penColor());
  target_.setPenWidth(penWidth());
  target_.setBrushColor(brushColor());
}

// The coordinates are whole already, so the target's truncation leaves them as they are.
void PanelCanvas::drawRectangle(int x1, int y1, int x2, int y2) {
  syncPenAndBrush();
  target_.Rectangle(x1, y1, x2, y2);
}

void PanelCanvas::drawEllipse(int x1, int y1, int x2, int y2) {
  syncPenAndBrush();
  target_.Ellipse(x1, y1, x2, y2);
}

void PanelCanvas::moveTo(int x, int y) { target_.MoveTo(x, y); }

void PanelCanvas::lineTo(int x, int y) {
  syncPenAndBrush();
  target_.LineTo(x, y);
}

}  // namespace quillmere
