// Window position and size as the program states them: Left, Top, Width and Height
// are the window's outer rectangle, frame and caption included.
#pragma once

#include <QMargins>
#include <QWidget>

namespace quillmere {

class WindowGeometry {
 public:
  // A window manager frames a window only after it is shown, and its frame is unknown
  // until then; `assumedFrame` stands in for it, so a window placed before it is framed
  // gets the outer size asked for. Without a window manager every frame is empty.
  explicit WindowGeometry(QWidget& window, QMargins assumedFrame = {})
      : window_(window), assumedFrame_(assumedFrame) {}

  // Positions are the frame's already: the window manager places the frame where asked.
  int Left() const { return window_.frameGeometry().x(); }
  int Top() const { return window_.frameGeometry().y(); }
  int Width() const { return window_.width() + frame().left() + frame().right(); }
  int Height() const { return window_.height() + frame().top() + frame().bottom(); }

  void setLeft(int left) { window_.move(left, Top()); }
  void setTop(int top) { window_.move(Left(), top); }
  void setWidth(int width) {
    window_.resize(width - frame().left() - frame().right(), window_.height());
  }
  void setHeight(int height) {
    window_.resize(window_.width(), height - frame().top() - frame().bottom());
  }

  // The window's own frame once it is known, else the assumed one.
  QMargins frame() const {
    const QRect outer = window_.frameGeometry();
    const QRect inner = window_.geometry();
    const QMargins own(inner.left() - outer.left(), inner.top() - outer.top(),
                       outer.right() - inner.right(), outer.bottom() - inner.bottom());
    return own.isNull() ? assumedFrame_ : own;
  }

 private:
  QWidget& window_;
  QMargins assumedFrame_;
};

}  // namespace quillmere
