// Strict decimal reading: no blanks, no hexadecimal, a leading '+' allowed.
#include "run/OptionTexts.h"

#include <charconv>

#include "model/Random.h"
#include "run/ParameterTable.h"
#include "run/ShownValue.h"

namespace quillmere {

// Turns option texts into checked values, or words the refusal. The competition and seed readers
// pass their limits to the shared decimal reader, while the game is matched by its exact word. An
// out-of-range number that fits 32 bits is already stored when its problem is returned, so callers
// must test the result first.
std::optional<std::string> readDecimalInRange(const std::string& option, const std::string& text,
                                              std::int32_t minimum, std::int32_t maximum,
                                              std::int32_t& value) {
  // std::from_chars takes no '+', so a leading one is stepped over; in "+-5" it stays and makes
  // the conversion fail.
  const char* begin = text.data() + (text.size() > 1 && text[0] == '+' && text[1] != '-' ? 1 : 0);
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(begin, end, value);
  // 99999999999 overflows but is consumed to its end, so it passes this test and is reported as
  // out of range below; "12x" stops at the x and is refused here.
  if (text.empty() || error == std::errc::invalid_argument || stop != end) {
    return option + ": " + quotedValue(text) + " is not a decimal integer";
  }
  if (error != std::errc() || value < minimum || value > maximum) {
    return option + ": " + quotedValue(text) + " is not in " + std::to_string(minimum) + " to " +
           std::to_string(maximum);
  }
  return std::nullopt;
}

std::optional<std::string> readCompetition(const std::string& text, std::int32_t& index) {
  return readDecimalInRange("--competition", text, 0,
                            static_cast<std::int32_t>(kCompetitionItems.size()) - 1, index);
}

std::optional<std::string> readGame(const std::string& text, GameMode& game) {
  const std::optional<GameMode> named = gameNamed(text);
  if (!named) return "--game: " + quotedValue(text) + " is not punishment or property";
  game = *named;
  return std::nullopt;
}

std::optional<std::string> readSeed(const std::string& text, std::int32_t& seed) {
  return readDecimalInRange("--seed", text, 1, Random::kModulus - 1, seed);
}

}  // namespace quillmere
