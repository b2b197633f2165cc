// An image drawn on through the canvas interface and handed out as PNG bytes: what the
// image module makes. No Qt here, so that the programs can hold one without loading Qt.
#pragma once

#include <string>

#include "charts/canvas/Canvas.h"

namespace quillmere {

class PngImage {
 public:
  virtual ~PngImage() = default;

  // Starts white, at the size the image was made with.
  virtual Canvas& canvas() = 0;
  // The resolution the PNG records, so that a page lays the picture out at its size; without
  // it, a screen's.
  virtual void setPixelsPerCm(double pixelsPerCm) = 0;
  // The picture so far, empty if it cannot be encoded.
  virtual std::string png() const = 0;
};

}  // namespace quillmere
