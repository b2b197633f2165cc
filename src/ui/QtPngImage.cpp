// Encoding the image canvas's picture as PNG.
#include "ui/QtPngImage.h"

#include "ui/PngEncoding.h"

namespace quillmere {

std::string QtPngImage::png() const { return pngBytes(canvas_.image()); }

}  // namespace quillmere
