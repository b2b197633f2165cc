// An action taken once, from the event loop, after a window is first shown on screen.
#pragma once

#include <QObject>
#include <QWindow>
#include <functional>

namespace quillmere {

class FirstExposure : public QObject {
 public:
  FirstExposure(QWindow& window, std::function<void()> action);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void()> action_;
};

}  // namespace quillmere
