// Conversions of typed text: numbers that fit, and an error naming every other text.
#include <gtest/gtest.h>

#include "run/TextConversion.h"

namespace quillmere {
namespace {

// Spaces around the number and a leading plus are accepted. The smallest value is written as
// -2147483647 - 1 because 2147483648 alone does not fit an int.
TEST(TextConversion, IntegersThatFit) {
  const struct {
    const char* text;
    std::int32_t value;
  } cases[] = {{"20", 20},
               {" 7 ", 7},
               {"-4", -4},
               {"+3", 3},
               {"0", 0},
               {"2147483647", 2147483647},
               {"-2147483648", -2147483647 - 1}};
  for (const auto& c : cases) EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
}

// Exact comparison: the text has to give the same double as the literal.
TEST(TextConversion, DecimalsThatFit) {
  const struct {
    const char* text;
    double value;
  } cases[] = {{"0.1", 0.1},    {"0.00", 0.0}, {"1e3", 1000.0},
               {" -0.5", -0.5}, {"+2", 2.0},   {"3", 3.0}};
  for (const auto& c : cases) EXPECT_EQ(StrToFloat(c.text), c.value) << c.text;
}

// The fraction is cut off before the range is judged, so 2147483647.9 still fits.
TEST(TextConversion, TruncationTowardZero) {
  EXPECT_EQ(StrToTruncatedInt("2.9"), 2);
  EXPECT_EQ(StrToTruncatedInt("-3.7"), -3);
  EXPECT_EQ(StrToTruncatedInt("2147483647.9"), 2147483647);
}

// The table holds pointers to the converters, so one loop can test both. The same text 2147483648
// gets a different message from each: not a valid integer for StrToInt, too large for
// StrToTruncatedInt. "nan" is already refused as a decimal and does not reach the range check.
TEST(TextConversion, BadTextIsAnErrorNamingTheText) {
  const struct {
    const char* text;
    std::int32_t (*convert)(std::string_view);
    const char* message;
  } integerCases[] = {
      {"abc", StrToInt, "'abc' is not a valid integer value"},
      {"", StrToInt, "'' is not a valid integer value"},
      {"1.5", StrToInt, "'1.5' is not a valid integer value"},
      {"2147483648", StrToInt, "'2147483648' is not a valid integer value"},
      {"12x", StrToInt, "'12x' is not a valid integer value"},
      {"+-1", StrToInt, "'+-1' is not a valid integer value"},
      {"2147483648", StrToTruncatedInt, "'2147483648' does not fit a 32-bit integer"},
      {"-1e10", StrToTruncatedInt, "'-1e10' does not fit a 32-bit integer"},
      {"nan", StrToTruncatedInt, "'nan' is not a valid floating point value"},
  };
  for (const auto& c : integerCases) {
    try {
      c.convert(c.text);
      // Without this line a converter that accepted the text would let the test pass.
      ADD_FAILURE() << "no error for '" << c.text << "'";
    } catch (const ConversionError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
  // Besides plain words these are overflow (1e400), a decimal comma and hexadecimal notation, none
  // of which may be taken as a number.
  for (const char* text : {"abc", "", "nan", "inf", "-infinity", "1e400", "0,5", "0x10"}) {
    try {
      StrToFloat(text);
      ADD_FAILURE() << "no error for '" << text << "'";
    } catch (const ConversionError& error) {
      EXPECT_EQ(error.what(), "'" + std::string(text) + "' is not a valid floating point value");
    }
  }
}

}  // namespace
}  // namespace quillmere
