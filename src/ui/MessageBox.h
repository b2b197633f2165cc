// A modal message box centred over the main window.
#pragma once

#include <QMessageBox>

namespace quillmere {

class MessageBox : public QMessageBox {
 public:
  // `over` is the main window: the box takes its title and stands over its centre.
  MessageBox(QMessageBox::Icon icon, const QString& text, QWidget& over);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget& over_;
};

}  // namespace quillmere
