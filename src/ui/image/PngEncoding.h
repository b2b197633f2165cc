// PNG bytes of an image canvas's picture, written with libpng for speed: Qt's writer tries
// every row filter at zlib's default level, which on a page of a plot takes most of the time
// the plot command spends, and on flat colours and thin lines makes no smaller file.
#pragma once

#include <QImage>
#include <string>

namespace quillmere {

// The image's pixels as an 8-bit RGB PNG, with its resolution as Qt writes it; empty when
// libpng fails.
std::string pngBytes(const QImage& image);

}  // namespace quillmere
