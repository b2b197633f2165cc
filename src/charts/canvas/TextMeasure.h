// Widths and heights of text in the plots' font, read from the font file itself with
// FreeType, so that a layout leaves the room the drawn text takes in the PNG and the SVG.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "charts/canvas/Canvas.h"

namespace quillmere {

// The plots' font: Nimbus Sans (Debian's fonts-urw-base35). Helvetica and Arial have the
// same advance widths, so an SVG viewer without it lays the text out alike.
inline constexpr const char* kPlotFontFamily = "Nimbus Sans";
inline constexpr const char* kPlotFontFallbacks = "Helvetica, Arial, sans-serif";

// The font file the plots are drawn and measured with, as found when the program was built.
const char* plotFontFile();

// Advances without hinting and without kerning, as the canvases draw the text.
class TextMeasure {
 public:
  // Throws std::runtime_error naming the file when it cannot be read as a font.
  explicit TextMeasure(const std::string& fontFile = plotFontFile());

  // The advance of UTF-8 text at a size in pixels.
  double width(std::string_view text, double size) const;
  // Above and below the baseline: the extremes of the printable ASCII glyphs.
  double ascent(double size) const { return ascent_ * size; }
  double descent(double size) const { return descent_ * size; }
  // The box a text drawn as the canvas's text call draws it takes.
  Box box(Point at, std::string_view text, const TextStyle& style) const;

 private:
  std::unordered_map<char32_t, double> advances_;  // per character, in ems
  double missingAdvance_ = 0;                      // of the glyph drawn for a missing one
  double ascent_ = 0;
  double descent_ = 0;
};

}  // namespace quillmere
