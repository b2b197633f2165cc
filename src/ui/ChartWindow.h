// A chart window: shows the persistent image its chart draws into, so a window that was
// covered shows its chart again.
#pragma once

#include <QString>
#include <QWidget>

#include "ui/image/QtImageCanvas.h"
#include "ui/WindowGeometry.h"

namespace quillmere {

class ChartWindow : public QWidget {
 public:
  ChartWindow(const QString& caption, int left, int top, int width, int height);

  // The canvas, sized afresh to the window's current outer and client size.
  Canvas& canvas();
  const QtImageCanvas& image() const { return canvas_; }
  // Until a window manager frames the window, its outer size counts with `assumedFrame`,
  // here and in the canvas.
  WindowGeometry geometry(QMargins assumedFrame) {
    assumedFrame_ = assumedFrame;
    return WindowGeometry(*this, assumedFrame_);
  }
  void setColor(Color color);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QtImageCanvas canvas_;
  QMargins assumedFrame_;
};

}  // namespace quillmere
