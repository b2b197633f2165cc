// A canvas that keeps a list of the calls made on it, for exact comparison in tests.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "charts/canvas/Canvas.h"

namespace quillmere {

enum class CanvasOp { Rectangle, Ellipse, MoveTo, LineTo };

// One shape call with its truncated arguments and the pen and brush in force.
// MoveTo and LineTo use x1, y1 only; x2 and y2 stay 0.
struct CanvasCall {
  CanvasOp op;
  int x1;
  int y1;
  int x2 = 0;
  int y2 = 0;
  Color pen = Color::Black;
  int penWidth = 1;
  Color brush = Color::White;

  bool operator==(const CanvasCall&) const = default;
};

enum class PlotOp { Polyline, Polygon, Circle, Text };

// One plot shape as handed over. A circle keeps its centre as the only point.
struct PlotMark {
  PlotOp op = PlotOp::Polyline;
  std::vector<Point> points;
  Rgb color{};
  double width = 0;  // a polyline's
  double opacity = 1;
  double radius = 0;
  std::string text;
  TextStyle style{0};
};

// E.g. "Rectangle(0,0,227,227) pen Black/1 brush White".
std::string toString(const CanvasCall& call);
std::ostream& operator<<(std::ostream& out, const CanvasCall& call);

class RecordingCanvas : public Canvas {
 public:
  RecordingCanvas(int width, int height) : width_(width), height_(height) {}

  int Width() const override { return width_; }
  int Height() const override { return height_; }

  const std::vector<CanvasCall>& calls() const { return calls_; }
  void clearCalls() { calls_.clear(); }
  const std::vector<PlotMark>& marks() const { return marks_; }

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
  void record(CanvasOp op, int x1, int y1, int x2, int y2);

  int width_;
  int height_;
  std::vector<CanvasCall> calls_;
  std::vector<PlotMark> marks_;
};

}  // namespace quillmere
