// Text-to-number conversions of the parameter boxes; bad text is a ConversionError.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quillmere {

// what() is "'<text>' <problem>"; the parts apart let a front end show the text escaped.
class ConversionError : public std::runtime_error {
 public:
  ConversionError(std::string_view text, const std::string& problem)
      : std::runtime_error(describe(text, problem)), text_(text), problem_(problem) {}

  const std::string& text() const { return text_; }
  const std::string& problem() const { return problem_; }

 private:
  static std::string describe(std::string_view text, const std::string& problem);

  std::string text_;
  std::string problem_;
};

// A whole decimal number that fits 32 bits, surrounding blanks allowed.
std::int32_t StrToInt(std::string_view text);

// A finite decimal number with "." as the decimal point, surrounding blanks allowed.
double StrToFloat(std::string_view text);

// StrToFloat truncated toward zero; the result must fit 32 bits.
std::int32_t StrToTruncatedInt(std::string_view text);

}  // namespace quillmere
