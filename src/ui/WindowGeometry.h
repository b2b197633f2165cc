// Window position and size as the program states them: Left, Top, Width and Height
// are the window's outer rectangle, frame and caption included.
#pragma once

#include <QWidget>

namespace quillmere {

class WindowGeometry {
 public:
  explicit WindowGeometry(QWidget& window) : window_(window) {}

  int Left() const { return window_.frameGeometry().x(); }
  int Top() const { return window_.frameGeometry().y(); }
  int Width() const { return window_.frameGeometry().width(); }
  int Height() const { return window_.frameGeometry().height(); }

  void setLeft(int left) { window_.move(left, Top()); }
  void setTop(int top) { window_.move(Left(), top); }
  // The frame is known once the window was shown; before that it counts as none.
  void setWidth(int width) { window_.resize(width - frameWidth(), window_.height()); }
  void setHeight(int height) { window_.resize(window_.width(), height - frameHeight()); }

 private:
  int frameWidth() const { return window_.frameGeometry().width() - window_.width(); }
  int frameHeight() const { return window_.frameGeometry().height() - window_.height(); }

  QWidget& window_;
};

}  // namespace quillmere
