// Reading the font's advances and ASCII extents with FreeType, in font units.
#include "charts/canvas/TextMeasure.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace quillmere {

namespace {

// Lets a unique_ptr close the library on every way out of the constructor, including a throw.
struct LibraryCloser {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceCloser {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};

// Malformed bytes count as one character each, as U+FFFD.
char32_t nextCharacter(std::string_view text, std::size_t& i) {
  // Unsigned, so that bytes from 0x80 up compare and shift as positive numbers.
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  // The high bits of the first byte tell the length; 0 marks a byte that cannot start a character.
  const int length = lead < 0x80         ? 1
                     : (lead >> 5) == 6  ? 2
                     : (lead >> 4) == 14 ? 3
                     : (lead >> 3) == 30 ? 4
                                         : 0;
  // Also catches a sequence cut off by the end of the text, before its missing bytes are read.
  if (length == 0 || i + length > text.size()) {
    ++i;
    return 0xFFFD;
  }
  // Strips the length bits from the lead byte. C3 A9 leaves 3, and 3 * 64 + 0x29 gives U+00E9.
  char32_t code = length == 1 ? lead : lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      // Only the lead byte is consumed, so a valid character right after it is still read.
      ++i;
      return 0xFFFD;
    }
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  i += length;
  return code;
}

}  // namespace

const char* plotFontFile() { return QUILLMERE_PLOT_FONT_FILE; }

// Copies all it needs into the object; the face and the library are closed on return, and
// measuring works without FreeType.
TextMeasure::TextMeasure(const std::string& fontFile) {
  const auto refuse = [&] {
    return std::runtime_error("cannot read the plots' font '" + fontFile + "'");
  };
  FT_Library rawLibrary = nullptr;
  if (FT_Init_FreeType(&rawLibrary) != 0) throw refuse();
  const std::unique_ptr<FT_LibraryRec_, LibraryCloser> library(rawLibrary);
  FT_Face rawFace = nullptr;
  if (FT_New_Face(library.get(), fontFile.c_str(), 0, &rawFace) != 0) throw refuse();
  // Declared after the library, so it is destroyed first; closing the library would otherwise take
  // the face with it.
  const std::unique_ptr<FT_FaceRec_, FaceCloser> face(rawFace);
  // Every measure is divided by this value.
  if (face->units_per_EM == 0) throw refuse();
  const double em = face->units_per_EM;

  const auto advance = [&](FT_UInt glyph) {
    FT_Fixed units = 0;
    // Unscaled, in font units; dividing by the em makes it a share of the font size.
    FT_Get_Advance(face.get(), glyph, FT_LOAD_NO_SCALE, &units);
    return static_cast<double>(units) / em;
  };
  // Glyph 0 is the font's sign for a missing character.
  missingAdvance_ = advance(0);
  FT_UInt glyph = 0;
  // FreeType sets the glyph to 0 after the last character, which ends the loop.
  for (FT_ULong code = FT_Get_First_Char(face.get(), &glyph); glyph != 0;
       code = FT_Get_Next_Char(face.get(), code, &glyph)) {
    advances_[static_cast<char32_t>(code)] = advance(glyph);
  }

  for (char c = ' ' + 1; c < 127; ++c) {
    const FT_UInt index = FT_Get_Char_Index(face.get(), static_cast<FT_ULong>(c));
    if (index == 0 || FT_Load_Glyph(face.get(), index, FT_LOAD_NO_SCALE) != 0) continue;
    const FT_Glyph_Metrics& metrics = face->glyph->metrics;
    // The bearing is the height above the baseline; the rest of the glyph's height lies below it.
    ascent_ = std::max(ascent_, static_cast<double>(metrics.horiBearingY) / em);
    descent_ = std::max(descent_, static_cast<double>(metrics.height - metrics.horiBearingY) / em);
  }
}

double TextMeasure::width(std::string_view text, double size) const {
  double ems = 0;
  // There is no step here because nextCharacter moves i on by at least one byte.
  for (std::size_t i = 0; i < text.size();) {
    const auto found = advances_.find(nextCharacter(text, i));
    ems += found == advances_.end() ? missingAdvance_ : found->second;
  }
  return ems * size;
}

Box TextMeasure::box(Point at, std::string_view text, const TextStyle& style) const {
  const double length = width(text, style.size);
  // The part of the text that lies ahead of the anchor point.
  const double before = style.anchor == TextAnchor::Start    ? 0
                        : style.anchor == TextAnchor::Middle ? length / 2
                                                             : length;
  const double up = ascent(style.size);
  const double down = descent(style.size);
  // A vertical text reads upwards: its advance runs up the page and its ascent to the left.
  if (style.vertical) return {at.x - up, at.y - (length - before), at.x + down, at.y + before};
  return {at.x - before, at.y - up, at.x - before + length, at.y + down};
}

}  // namespace quillmere
