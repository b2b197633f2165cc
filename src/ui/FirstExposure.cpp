// The action is queued, not taken inside the expose event: it may run a whole simulation.
#include "ui/FirstExposure.h"

#include <QEvent>
#include <QTimer>

namespace quillmere {

FirstExposure::FirstExposure(QWindow& window, std::function<void()> action)
    : action_(std::move(action)) {
  window.installEventFilter(this);
}

bool FirstExposure::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
    watched->removeEventFilter(this);
    QTimer::singleShot(0, this, action_);
  }
  return false;
}

}  // namespace quillmere
