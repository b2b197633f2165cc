// Text-to-number conversions of the parameter boxes; bad text is a ConversionError.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quillmere {

class ConversionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A whole decimal number that fits 32 bits, surrounding blanks allowed.
std::int32_t StrToInt(std::string_view text);

// A finite decimal number with "." as the decimal point, surrounding blanks allowed.
double StrToFloat(std::string_view text);

// StrToFloat truncated toward zero; the result must fit 32 bits.
std::int32_t StrToTruncatedInt(std::string_view text);

}  // namespace quillmere
