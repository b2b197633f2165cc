// Shortening at character boundaries and greedy wrapping at spaces, and within a word too
// wide for a line after the characters that join a name's parts.
#include "charts/plots/PlotText.h"

namespace quillmere {

namespace {

constexpr const char* kEllipsis = "\u2026";

bool continuesCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> found;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find(' ', start), text.size());
    if (end > start) found.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return found;
}

// What a line is filled with: a word after a space, or a piece of a word straight after
// the piece before it.
struct Token {
  std::string text;
  bool afterSpace;
};

// The word as one token, or, when wider than the line, in pieces each ending after a
// character a long name breaks at.
void addWord(std::vector<Token>& tokens, const std::string& word, const TextMeasure& measure,
             double size, double width) {
  if (measure.width(word, size) <= width) {
    tokens.push_back({word, true});
    return;
  }
  std::size_t start = 0;
  while (start < word.size()) {
    const std::size_t end = std::min(word.find_first_of("_=,-", start), word.size() - 1) + 1;
    tokens.push_back({word.substr(start, end - start), start == 0});
    start = end;
  }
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
  return cut + kEllipsis;
}

std::vector<std::string> wrapped(const TextMeasure& measure, const std::string& text, double size,
                                 double width, int maxLines) {
  std::vector<Token> all;
  for (const std::string& word : words(text)) addWord(all, word, measure, size, width);
  const auto joined = [](const std::string& line, const Token& token) {
    return line.empty() || !token.afterSpace ? line + token.text : line + ' ' + token.text;
  };
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const std::string longer = joined(line, all[i]);
    if (line.empty() || measure.width(longer, size) <= width) {
      line = longer;
      continue;
    }
    if (static_cast<int>(lines.size()) + 1 == maxLines) {
      // The last line takes the rest, shortened.
      for (std::size_t k = i; k < all.size(); ++k) line = joined(line, all[k]);
      break;
    }
    lines.push_back(shortened(measure, line, size, width));
    line = all[i].text;
  }
  if (!line.empty()) lines.push_back(shortened(measure, line, size, width));
  return lines;
}

}  // namespace quillmere
