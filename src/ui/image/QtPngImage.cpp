// Encoding the image canvas's picture as PNG.
#include "ui/image/QtPngImage.h"

#include "ui/image/PngEncoding.h"

namespace quillmere {

std::string QtPngImage::png() const { return pngBytes(canvas_.image()); }

}  // namespace quillmere
