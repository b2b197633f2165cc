// A PNG image drawn by the image canvas: what the image module hands out.
#pragma once

#include "images/PngImage.h"
#include "ui/QtImageCanvas.h"

namespace quillmere {

class QtPngImage : public PngImage {
 public:
  QtPngImage(int width, int height) : canvas_(width, height) {}

  Canvas& canvas() override { return canvas_; }
  std::string png() const override;

 private:
  QtImageCanvas canvas_;
};

}  // namespace quillmere
