// The image module's entry point and its off-screen Qt application.
#include "ui/image/QtImageModule.h"

#include <QString>

#include "ui/image/QtPngImage.h"

namespace quillmere {

namespace {

// Qt's notes on running without a display are nothing the user needs to read.
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

// Text needs an application; this one draws off screen and never talks to a display.
QtImageModule::QtImageModule() {
  if (QGuiApplication::instance()) return;
  qInstallMessageHandler(quiet);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  application_ = std::make_unique<QGuiApplication>(argc_, argv_);
}

std::unique_ptr<PngImage> QtImageModule::image(int width, int height) {
  return std::make_unique<QtPngImage>(width, height);
}

}  // namespace quillmere

extern "C" quillmere::ImageModule* quillmere_open_image_module() {
  return new quillmere::QtImageModule();
}
