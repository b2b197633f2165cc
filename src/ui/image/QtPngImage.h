// A PNG image drawn by the image canvas: what the image module hands out.
#pragma once

#include "images/PngImage.h"
#include "ui/image/QtImageCanvas.h"

namespace quillmere {

class QtPngImage : public PngImage {
 public:
  QtPngImage(int width, int height) : canvas_(width, height) {}

  Canvas& canvas() override { return canvas_; }
  void setPixelsPerCm(double pixelsPerCm) override { canvas_.setPixelsPerCm(pixelsPerCm); }
  std::string png() const override;

 private:
  QtImageCanvas canvas_;
};

}  // namespace quillmere
