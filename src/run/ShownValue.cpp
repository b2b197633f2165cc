// Escaping of echoed values: no input may end a message's line or drive the terminal.
#include "run/ShownValue.h"

#include <cstdint>
#include <cstdio>

namespace quillmere {

namespace {

// Turns arbitrary bytes into text that can be echoed in a message. One loop walks the input a
// UTF-8 sequence at a time: a well-formed sequence passes through unless it is a control
// character, and a byte that starts none is escaped alone. The public functions differ only in the
// limit they give that loop and in whether they add quotes.
constexpr std::size_t kShownCharacters = 40;

// Pads with zeros to `digits`: prefix \x, value 0x1b and 2 digits give \x1b. The buffer is enough
// for the calls here, which need at most six characters.
std::string hexEscape(const char* prefix, unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%s%0*x", prefix, digits, value);
  return text;
}

// Length of the UTF-8 sequence that starts at `at`, or 0 if it is not one.
std::size_t sequenceLength(std::string_view value, std::size_t at) {
  const auto lead = static_cast<std::uint8_t>(value[at]);
  // C0, C1 and F5 upward lead no valid sequence and give 0, as does a continuation byte such as
  // 0x85 met on its own.
  const std::size_t length = lead < 0x80                   ? 1
                             : lead >= 0xc2 && lead < 0xe0 ? 2
                             : lead >= 0xe0 && lead < 0xf0 ? 3
                             : lead >= 0xf0 && lead < 0xf5 ? 4
                                                           : 0;
  // Tested before the loop reads ahead, so a sequence cut off by the end of the text gives 0.
  if (length == 0 || at + length > value.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<std::uint8_t>(value[at + i]) & 0xc0) != 0x80) return 0;
  }
  return length;
}

std::string shownCharacter(std::string_view character) {
  const auto lead = static_cast<std::uint8_t>(character[0]);
  if (character.size() == 1) {
    switch (lead) {
      case '\n':
        return "\\n";
      case '\r':
        return "\\r";
      case '\t':
        return "\\t";
      default:
        if (lead < 0x20 || lead == 0x7f) return hexEscape("\\x", lead, 2);
        return std::string(character);
    }
  }
  // U+0080 to U+009F, the C1 controls, are two bytes starting with C2.
  const auto second = static_cast<std::uint8_t>(character[1]);
  if (character.size() == 2 && lead == 0xc2 && second < 0xa0) {
    return hexEscape("\\u00", second, 2);
  }
  return std::string(character);
}

std::string escaped(std::string_view value, std::size_t maxCharacters) {
  std::string shown;
  std::size_t characters = 0;
  for (std::size_t at = 0; at < value.size(); ++characters) {
    // Reached only with input left over, so with a limit of 40 a value of 40 characters is shown
    // whole and one of 41 gets the ellipsis.
    if (characters == maxCharacters) return shown + "\u2026";
    const std::size_t length = sequenceLength(value, at);
    if (length == 0) {
      shown += hexEscape("\\x", static_cast<std::uint8_t>(value[at]), 2);
      // Moves on by one byte only, so that a valid character right after a bad byte is still
      // recognised.
      ++at;
    } else {
      shown += shownCharacter(value.substr(at, length));
      at += length;
    }
  }
  return shown;
}

std::string quoted(const std::string& shown) {
  std::string text(1, '\'');
  text += shown;
  text += '\'';
  return text;
}

}  // namespace

std::string shownValue(std::string_view value) { return escaped(value, kShownCharacters); }

std::string quotedValue(std::string_view value) { return quoted(shownValue(value)); }

// The byte count works as no limit at all: each character takes at least one byte, so the input
// ends first.
std::string shownMessage(std::string_view message) { return escaped(message, message.size()); }

std::string quotedPath(std::string_view path) { return quoted(escaped(path, path.size())); }

}  // namespace quillmere
