// Message boxes, placed by the program: Qt's own placement guesses a frame where there
// is none and so sits off the main window's centre without a window manager.
#include "ui/MessageBox.h"

#include <QScreen>
#include <algorithm>

#include "ui/WindowGeometry.h"

namespace quillmere {

MessageBox::MessageBox(QMessageBox::Icon icon, const QString& text, QWidget& over)
    : QMessageBox(icon, over.windowTitle(), text, QMessageBox::Ok, &over), over_(over) {}

// The box has its size only here, and is not on the screen yet.
void MessageBox::showEvent(QShowEvent* event) {
  QMessageBox::showEvent(event);
  const WindowGeometry main(over_);
  WindowGeometry box(*this, main.frame());
  const QRect screen = over_.screen()->availableGeometry();
  // Centred, but never beyond the screen's edges, so the whole text stays readable.
  const int left = main.Left() + (main.Width() - box.Width()) / 2;
  const int top = main.Top() + (main.Height() - box.Height()) / 2;
  const QPoint frameAt(std::max(screen.left(), std::min(left, screen.right() + 1 - box.Width())),
                       std::max(screen.top(), std::min(top, screen.bottom() + 1 - box.Height())));
  // The box exists already; while a window manager has not framed it, a move places its
  // client area.
  const bool framed = !WindowGeometry(*this).frame().isNull();
  move(framed ? frameAt : frameAt + QPoint(box.frame().left(), box.frame().top()));
}

}  // namespace quillmere
