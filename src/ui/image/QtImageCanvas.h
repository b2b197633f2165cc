// A canvas that draws into a persistent image, for the chart windows and off-screen charts.
#pragma once

#include <QImage>
#include <QString>
#include <vector>

#include "charts/canvas/Canvas.h"

namespace quillmere {

// Pixel rules: Rectangle and Ellipse fill the box x1..x2-1, y1..y2-1 and outline it
// with the pen; a thin line leaves out its end pixel. No antialiasing there; the plot
// shapes are antialiased.
class QtImageCanvas : public Canvas {
 public:
  // Off-screen: the chart's outer size and the image size are the same.
  QtImageCanvas(int width, int height);

  int Width() const override { return outerWidth_; }
  int Height() const override { return outerHeight_; }

  // In a window the image covers only the client area, smaller than the outer size.
  void setOuterSize(int width, int height);
  // Keeps what is drawn; any new area is white.
  void resizeImage(int width, int height);

  void polyline(const std::vector<Point>& points, Rgb color, double width) override;
  void fillPolygon(const std::vector<Point>& points, Rgb color, double opacity) override;
  void fillCircle(Point centre, double radius, Rgb color, double opacity) override;
  void text(Point at, const std::string& text, const TextStyle& style) override;

  // The resolution the image records, for its PNG.
  void setPixelsPerCm(double pixelsPerCm);

  const QImage& image() const { return image_; }
  bool savePng(const QString& path) const;

 protected:
  void drawRectangle(int x1, int y1, int x2, int y2) override;
  void drawEllipse(int x1, int y1, int x2, int y2) override;
  void moveTo(int x, int y) override;
  void lineTo(int x, int y) override;

 private:
  // An ellipse rendered once for its size and colours, stamped wherever it is drawn.
  struct EllipseStamp {
    int width;
    int height;
    int penWidth;
    Color pen;
    Color brush;
    int margin;    // the pen may reach this far outside the box
    QImage image;  // transparent where the ellipse leaves the canvas as it is
  };

  void fillClipped(int left, int top, int right, int bottom, QRgb value);
  int effectivePenWidth() const;
  const EllipseStamp& ellipseStamp(int width, int height);

  int outerWidth_;
  int outerHeight_;
  QImage image_;
  int currentX_ = 0;
  int currentY_ = 0;
  std::vector<EllipseStamp> ellipseStamps_;
};

}  // namespace quillmere
