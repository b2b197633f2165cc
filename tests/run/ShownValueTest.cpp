// Echoed values: escaped control characters, bytes that are not UTF-8, and the cut at 40.
#include <gtest/gtest.h>

#include "run/ShownValue.h"

namespace quillmere {
namespace {

TEST(ShownValue, EscapesWhatCouldBreakTheLineOrDriveTheTerminal) {
  const struct {
    std::string value;
    std::string shown;
  } cases[] = {
      {"3.5", "3.5"},
      {"", ""},
      {"a\nb", "a\\nb"},
      {"a\r\tb", "a\\r\\tb"},
      {"\x1b[31mred", "\\x1b[31mred"},
      {std::string("nul\0x", 5), "nul\\x00x"},
      {"\x7f", "\\x7f"},
      {"\xc2\x9b"
       "2J",
       "\\u009b2J"},                   // the C1 control sequence introducer
      {"caf\xc3\xa9", "caf\xc3\xa9"},  // UTF-8 stays as it is
      {"\xff\xc3", "\\xff\\xc3"},      // not UTF-8
      {std::string(40, 'x'), std::string(40, 'x')},
      {std::string(41, 'x'), std::string(40, 'x') + "\u2026"},
      {std::string(39, 'x') + "\xc3\xa9\xc3\xa9", std::string(39, 'x') + "\xc3\xa9\u2026"},
      {std::string(39, 'x') + "\n\n", std::string(39, 'x') + "\\n\u2026"},
      {std::string(100000, '9'), std::string(40, '9') + "\u2026"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shownValue(c.value), c.shown) << quotedValue(c.value);
  }
  EXPECT_EQ(quotedValue("a\nb"), "'a\\nb'");
}

TEST(ShownValue, PathsAreEscapedButNeverCut) {
  const std::string path = "/" + std::string(60, 'd') + "/log\n.txt";
  EXPECT_EQ(quotedPath(path), "'/" + std::string(60, 'd') + "/log\\n.txt'");
}

}  // namespace
}  // namespace quillmere
