// Encoding the image canvas's picture as PNG.
#include "ui/QtPngImage.h"

#include <QBuffer>
#include <QByteArray>

namespace quillmere {

std::string QtPngImage::png() const {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!canvas_.image().save(&buffer, "PNG")) return {};
  return bytes.toStdString();
}

}  // namespace quillmere
