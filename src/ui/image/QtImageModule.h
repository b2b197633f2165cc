// The image module as built with Qt: PNG images of the image canvas, and the off-screen Qt
// application their text needs when the program has none.
#pragma once

#include <QGuiApplication>
#include <memory>

#include "images/ImageModule.h"

namespace quillmere {

class QtImageModule : public ImageModule {
 public:
  QtImageModule();

  std::unique_ptr<PngImage> image(int width, int height) override;

 private:
  // Qt keeps references to the arguments for the application's lifetime.
  int argc_ = 1;
  char name_[10] = "quillmere";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QGuiApplication> application_;  // only if the program had none
};

}  // namespace quillmere
