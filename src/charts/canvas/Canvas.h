// The drawing surface every chart writes on: pen, brush and four shape calls, and the
// smooth shapes and text of the sweep plots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quillmere {

enum class Color { White, Black, Red, Green, Blue, Aqua };

struct Rgb {
  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;

  bool operator==(const Rgb&) const = default;
};

Rgb rgbOf(Color color);
const char* nameOf(Color color);

// A point in chart coordinates, before truncation.
struct Point {
  double x;
  double y;
};

// Corners of a shape's bounding box in chart coordinates, before truncation.
struct Box {
  double x1;
  double y1;
  double x2;
  double y2;
};

enum class TextAnchor { Start, Middle, End };

// Text is placed by its baseline; a vertical text reads upwards, turned about its anchor.
struct TextStyle {
  double size;  // pixels
  TextAnchor anchor = TextAnchor::Start;
  bool vertical = false;
  Rgb color = {0, 0, 0};
};

// The public calls truncate each coordinate toward zero on its own and hand
// integers to the concrete canvas; pen and brush stay set between calls.
// Coordinates far outside the canvas are first clipped in double to the canvas grown by
// kClipMargin on every side, so that no value reaching the concrete canvas overflows an
// int or makes it walk millions of pixels; within that box nothing changes.
class Canvas {
 public:
  virtual ~Canvas() = default;

  // The chart's W and H: the window's outer size, frame included.
  virtual int Width() const = 0;
  virtual int Height() const = 0;

  void setPenColor(Color color) { penColor_ = color; }
  void setPenWidth(int width) { penWidth_ = width; }
  void setBrushColor(Color color) { brushColor_ = color; }
  Color penColor() const { return penColor_; }
  int penWidth() const { return penWidth_; }
  Color brushColor() const { return brushColor_; }

  void Rectangle(double x1, double y1, double x2, double y2);
  void Ellipse(double x1, double y1, double x2, double y2);
  void MoveTo(double x, double y);
  void LineTo(double x, double y);

  static constexpr double kClipMargin = 65536;

  // Plot shapes keep their coordinates as computed and take their colour with them;
  // an image draws them antialiased. They leave pen and brush as they are.
  virtual void polyline(const std::vector<Point>& points, Rgb color, double width) = 0;
  virtual void fillPolygon(const std::vector<Point>& points, Rgb color, double opacity) = 0;
  virtual void fillCircle(Point centre, double radius, Rgb color, double opacity) = 0;
  virtual void text(Point at, const std::string& text, const TextStyle& style) = 0;

 protected:
  Canvas() = default;
  Canvas(const Canvas&) = default;
  Canvas& operator=(const Canvas&) = default;

  virtual void drawRectangle(int x1, int y1, int x2, int y2) = 0;
  virtual void drawEllipse(int x1, int y1, int x2, int y2) = 0;
  virtual void moveTo(int x, int y) = 0;
  virtual void lineTo(int x, int y) = 0;

 private:
  struct IntPoint {
    int x;
    int y;
    bool operator==(const IntPoint&) const = default;
  };

  Box clipBox() const;

  Color penColor_ = Color::Black;
  int penWidth_ = 1;
  Color brushColor_ = Color::White;
  Point penPosition_{0.0, 0.0};    // where MoveTo and LineTo left the pen, unclipped
  IntPoint devicePosition_{0, 0};  // where the concrete canvas's pen is
};

}  // namespace quillmere
