// A canvas that hands every call on to several canvases: one drawing, several files.
#pragma once

#include <utility>
#include <vector>

#include "charts/canvas/Canvas.h"

namespace quillmere {

// Width and height are the first target's; the targets should be of one size.
class FanOutCanvas : public Canvas {
 public:
  explicit FanOutCanvas(std::vector<Canvas*> targets) : targets_(std::move(targets)) {}

  int Width() const override { return targets_.front()->Width(); }
  int Height() const override { return targets_.front()->Height(); }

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
  // Pen and brush live in each canvas; they are brought up to date before each shape.
  void syncPenAndBrush(Canvas& target) const;

  std::vector<Canvas*> targets_;
};

}  // namespace quillmere
