// A canvas that keeps a panel's marks inside it: lines and areas are cut at its edge, a dot
// beyond it sits at the edge; texts and the shape calls pass as they are.
#pragma once

#include "charts/canvas/Canvas.h"

namespace quillmere {

class PanelCanvas : public Canvas {
 public:
  PanelCanvas(Canvas& target, const Box& panel) : target_(target), panel_(panel) {}

  int Width() const override { return target_.Width(); }
  int Height() const override { return target_.Height(); }

  void polyline(const std::vector<Point>& points, Rgb color, double width) override;
  void fillPolygon(const std::vector<Point>& points, Rgb color, double opacity) override;
  void fillCircle(Point centre, double radius, Rgb color, double opacity) override;
  void text(Point at, const std::string& text, const TextStyle& style) override;

 protected:
  void drawRectangle(int x1, int y1, int x2, int y2) override;
  void drawEllipse(int x1, int y1, int x2, int y2) override;
  void moveTo(int x, int y) override;
  void lineTo(int x, int y) override;

 private:
  void syncPenAndBrush();

  Canvas& target_;
  Box panel_;
};

}  // namespace quillmere
