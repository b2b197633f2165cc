// A canvas that writes SVG elements: the same picture as the image canvas, as vectors.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "charts/canvas/Canvas.h"

namespace quillmere {

// Pixel x of the image is the strip x..x+1 here. Boxes, lines and ellipses are placed so
// that they cover the pixels the image canvas paints; a slanted line of the image is a
// square pen moved along it, so its stroke is as thick across as that trail. Starts white.
class SvgCanvas : public Canvas {
 public:
  SvgCanvas(int width, int height);

  int Width() const override { return width_; }
  int Height() const override { return height_; }

  void polyline(const std::vector<Point>& points, Rgb color, double width) override;
  void fillPolygon(const std::vector<Point>& points, Rgb color, double opacity) override;
  void fillCircle(Point centre, double radius, Rgb color, double opacity) override;
  void text(Point at, const std::string& text, const TextStyle& style) override;

  // The document gives its size in centimetres at this many pixels per centimetre, its
  // view box staying in pixels; without it, in pixels.
  void setPixelsPerCm(double pixelsPerCm) { pixelsPerCm_ = pixelsPerCm; }

  std::string document() const;

 protected:
  void drawRectangle(int x1, int y1, int x2, int y2) override;
  void drawEllipse(int x1, int y1, int x2, int y2) override;
  void moveTo(int x, int y) override;
  void lineTo(int x, int y) override;

 private:
  // The part of the plane an element may touch.
  struct Area {
    double left;
    double top;
    double right;
    double bottom;
  };
  struct Element {
    std::string markup;
    std::optional<Area> area;  // none: kept whatever is drawn over it
  };

  void add(std::string markup, std::optional<Area> area);
  // An opaque box drops what lies wholly under it, so that a chart redrawn every
  // generation stays as small as one generation's drawing.
  void coverWith(const Area& opaque);

  int width_;
  int height_;
  std::optional<double> pixelsPerCm_;
  int currentX_ = 0;
  int currentY_ = 0;
  std::vector<Element> elements_;
};

}  // namespace quillmere
