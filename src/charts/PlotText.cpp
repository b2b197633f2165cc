// Shortening at character boundaries and greedy wrapping at spaces.
#include "charts/PlotText.h"

namespace quillmere {

namespace {

// Fits text into a given width by measuring candidate strings with a TextMeasure. wrapped splits
// the text into words, fills each line as far as it goes and passes finished lines through
// shortened, which handles a single word too wide for its line as well as a last line holding too
// much.
constexpr const char* kEllipsis = "\u2026";

bool continuesCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> found;
  std::size_t start = 0;
  while (start < text.size()) {
    // Without a further space find gives npos, which the minimum turns into the end of the text;
    // neighbouring spaces give no empty words.
    const std::size_t end = std::min(text.find(' ', start), text.size());
    if (end > start) found.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return found;
}

}  // namespace

double lineSpacing(const TextMeasure& measure, double size) {
  return (measure.ascent(size) + measure.descent(size)) * 1.15;
}

std::string shortened(const TextMeasure& measure, const std::string& text, double size,
                      double width) {
  if (measure.width(text, size) <= width) return text;
  std::string cut = text;
  while (!cut.empty() && measure.width(cut + kEllipsis, size) > width) {
    do {
      cut.pop_back();
    } while (!cut.empty() && continuesCharacter(cut.back()));
  }
  while (!cut.empty() && cut.back() == ' ') cut.pop_back();
  // If nothing fits, the ellipsis is returned alone, even where it is wider than the width.
  return cut + kEllipsis;
}

std::vector<std::string> wrapped(const TextMeasure& measure, const std::string& text, double size,
                                 double width, int maxLines) {
  std::vector<std::string> lines;
  std::string line;
  const std::vector<std::string> all = words(text);
  for (std::size_t i = 0; i < all.size(); ++i) {
    const std::string longer = line.empty() ? all[i] : line + ' ' + all[i];
    // An empty line takes its word unmeasured, so a word that is too wide cannot stall the loop.
    if (line.empty() || measure.width(longer, size) <= width) {
      line = longer;
      continue;
    }
    // With maxLines 2 and one line stored, the current line is the last one. A maxLines below 1
    // never matches, which leaves the number of lines unlimited.
    if (static_cast<int>(lines.size()) + 1 == maxLines) {
      // The last line takes the rest, shortened.
      for (std::size_t k = i; k < all.size(); ++k) line += ' ' + all[k];
      break;
    }
    lines.push_back(shortened(measure, line, size, width));
    line = all[i];
  }
  if (!line.empty()) lines.push_back(shortened(measure, line, size, width));
  return lines;
}

}  // namespace quillmere
