// Strict conversions: every text either gives a number or names itself in the error.
#include "run/TextConversion.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace quillmere {

// Converts box text to numbers with std::from_chars, which ignores the locale. Each conversion
// trims blanks, drops one plus sign and demands that the parse consume all that remains; otherwise
// it throws a ConversionError carrying the text as the caller gave it. StrToTruncatedInt builds on
// StrToFloat and adds a range check of its own.
std::string ConversionError::describe(std::string_view text, const std::string& problem) {
  std::string message;
  message.reserve(text.size() + problem.size() + 3);
  message.append(1, '\'').append(text).append("' ").append(problem);
  return message;
}

namespace {

std::string_view trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// from_chars takes no leading '+'; a typed "+3" is still a number.
std::string_view withoutPlus(std::string_view text) {
  // "+-3" and "++3" keep their plus, so that from_chars rejects them; dropping it would let "+-3"
  // pass as -3.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') {
    text.remove_prefix(1);
  }
  return text;
}

[[noreturn]] void fail(std::string_view text, const char* kind) {
  throw ConversionError(text, std::string("is not a valid ") + kind + " value");
}

}  // namespace

std::int32_t StrToInt(std::string_view text) {
  const std::string_view digits = withoutPlus(trimmed(text));
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The comparison of `end` rejects trailing text: "12x" parses as 12 but stops at the x. A number
  // too large, such as 3000000000, sets `error` instead.
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
    fail(text, "integer");
  }
  return value;
}

double StrToFloat(std::string_view text) {
  const std::string_view number = withoutPlus(trimmed(text));
  double value = 0.0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value,
                                            std::chars_format::general);
  // from_chars also accepts "inf" and "nan", hence the separate test for a finite value.
  if (number.empty() || error != std::errc() || end != number.data() + number.size() ||
      !std::isfinite(value)) {
    fail(text, "floating point");
  }
  return value;
}

std::int32_t StrToTruncatedInt(std::string_view text) {
  const double value = std::trunc(StrToFloat(text));
  // Compared as a double, because casting an out-of-range double to an integer is undefined.
  // Truncation comes first, so 2147483647.9 still passes, and -2.7 gives -2.
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max()) {
    throw ConversionError(text, "does not fit a 32-bit integer");
  }
  return static_cast<std::int32_t>(value);
}

}  // namespace quillmere
