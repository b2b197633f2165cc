// Rows unfiltered and deflated at zlib's fastest level: a plot's white ground and runs of
// one colour compress well without filters, and this is three times faster than Qt's writer.
#include "ui/image/PngEncoding.h"

#include <png.h>

#include <csetjmp>
#include <vector>

namespace quillmere {

namespace {

constexpr int kCompressionLevel = 1;

void append(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))
      ->append(reinterpret_cast<const char*>(data), length);
}

void flush(png_structp) {}

// One row of RGB32 pixels as R, G, B bytes.
void packRow(const QImage& image, int y, std::vector<png_byte>& row) {
  const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
  for (int x = 0; x < image.width(); ++x) {
    row[3 * x] = static_cast<png_byte>(qRed(pixels[x]));
    row[3 * x + 1] = static_cast<png_byte>(qGreen(pixels[x]));
    row[3 * x + 2] = static_cast<png_byte>(qBlue(pixels[x]));
  }
}

// libpng reports its errors by a long jump back here; only plain data lives across it.
bool encode(const QImage& image, png_structp png, png_infop info, std::string& bytes,
            std::vector<png_byte>& row) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, &bytes, append, flush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()),
               static_cast<png_uint_32>(image.height()), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_pHYs(png, info, static_cast<png_uint_32>(image.dotsPerMeterX()),
               static_cast<png_uint_32>(image.dotsPerMeterY()), PNG_RESOLUTION_METER);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, kCompressionLevel);
  png_write_info(png, info);
  for (int y = 0; y < image.height(); ++y) {
    packRow(image, y, row);
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  return true;
}

}  // namespace

std::string pngBytes(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  std::string bytes;
  std::vector<png_byte> row(static_cast<std::size_t>(rgb.width()) * 3);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  const bool written = info && encode(rgb, png, info, bytes, row);
  png_destroy_write_struct(&png, &info);
  return written ? bytes : std::string();
}

}  // namespace quillmere
