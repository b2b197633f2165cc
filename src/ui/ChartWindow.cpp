// Chart windows: a top-level window painting its chart's image.
#include "ui/ChartWindow.h"

#include <QPainter>

namespace quillmere {

// Drawing goes into the canvas image, and painting copies that image over the window's background
// colour. Callers draw through canvas(), which first fits the image to the window.
ChartWindow::ChartWindow(const QString& caption, int left, int top, int width, int height)
    : QWidget(nullptr, Qt::Window), canvas_(width, height) {
  setWindowTitle(caption);
  move(left, top);
  resize(width, height);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ChartWindow::setColor(Color color) {
  const Rgb rgb = rgbOf(color);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, QColor(rgb.red, rgb.green, rgb.blue));
  setPalette(colours);
}

Canvas& ChartWindow::canvas() {
  const WindowGeometry outer(*this, assumedFrame_);
  canvas_.setOuterSize(outer.Width(), outer.Height());
  canvas_.resizeImage(width(), height());
  return canvas_;
}

// WA_OpaquePaintEvent stops Qt erasing first, so the fill must cover whatever the image doesn't
// reach after the window grows.
void ChartWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Window));
  painter.drawImage(0, 0, canvas_.image());
}

}  // namespace quillmere
