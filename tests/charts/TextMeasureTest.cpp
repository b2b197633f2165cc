// Text measured in the plots' font: advances read from the font file, boxes as the canvas
// draws text, and titles wrapped or shortened to a width.
#include <gtest/gtest.h>

#include <stdexcept>

#include "charts/canvas/TextMeasure.h"
#include "charts/plots/PlotText.h"

namespace quillmere {
namespace {

class TextMeasureTest : public ::testing::Test {
 protected:
  const TextMeasure measure;
};

TEST_F(TextMeasureTest, AdvancesAreTheFontsOwnInEms) {
  // Nimbus Sans has Helvetica's widths, in thousandths of an em.
  const struct {
    const char* text;
    double thousandths;
  } cases[] = {{"0", 556},
               {"W", 944},
               {"i", 222},
               {" ", 278},
               {"0.25", 556 * 3 + 278},
               {"", 0},
               {"\u2026", 1000},
               {"n = 10", 556 + 278 + 584 + 278 + 556 * 2}};
  for (const auto& c : cases) {
    EXPECT_NEAR(measure.width(c.text, 1000), c.thousandths, 1e-9) << c.text;
    EXPECT_NEAR(measure.width(c.text, 30), c.thousandths * 0.03, 1e-9) << c.text;
  }
  EXPECT_GT(measure.ascent(10), 7);
  EXPECT_LT(measure.ascent(10), 10);
  EXPECT_GT(measure.descent(10), 1);
  EXPECT_LT(measure.descent(10), 3);
}

TEST_F(TextMeasureTest, BoxesFollowTheAnchorAndTurnWithVerticalText) {
  const double w = measure.width("share", 20);
  const double up = measure.ascent(20);
  const double down = measure.descent(20);
  const struct {
    TextStyle style;
    Box box;
  } cases[] = {
      {{20, TextAnchor::Start}, {100, 50 - up, 100 + w, 50 + down}},
      {{20, TextAnchor::Middle}, {100 - w / 2, 50 - up, 100 + w / 2, 50 + down}},
      {{20, TextAnchor::End}, {100 - w, 50 - up, 100, 50 + down}},
      {{20, TextAnchor::Start, true}, {100 - up, 50 - w, 100 + down, 50}},
      {{20, TextAnchor::Middle, true}, {100 - up, 50 - w / 2, 100 + down, 50 + w / 2}},
  };
  for (const auto& c : cases) {
    const Box box = measure.box({100, 50}, "share", c.style);
    EXPECT_DOUBLE_EQ(box.x1, c.box.x1);
    EXPECT_DOUBLE_EQ(box.y1, c.box.y1);
    EXPECT_DOUBLE_EQ(box.x2, c.box.x2);
    EXPECT_DOUBLE_EQ(box.y2, c.box.y2);
  }
}

TEST(TextMeasure, AFileThatIsNoFontIsRefusedByName) {
  try {
    TextMeasure measure("/no/such/font.otf");
    FAIL() << "no refusal";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "cannot read the plots' font '/no/such/font.otf'");
  }
}

TEST_F(TextMeasureTest, LongTextIsWrappedAtSpacesAndShortenedOnTheLastLine) {
  // Digits are 0.556 em wide, a space 0.278 em, an ellipsis 1 em.
  const double size = 10;
  const std::string text = "1111 2222 3333 4444 5555";
  const double width = measure.width("1111 2222", size) + 1;
  EXPECT_EQ(wrapped(measure, text, size, width, 3),
            (std::vector<std::string>{"1111 2222", "3333 4444", "5555"}));
  EXPECT_EQ(wrapped(measure, text, size, width, 2),
            (std::vector<std::string>{"1111 2222", "3333 44\u2026"}));
  EXPECT_EQ(wrapped(measure, "short", size, width, 2), (std::vector<std::string>{"short"}));
  EXPECT_TRUE(wrapped(measure, "", size, width, 2).empty());

  EXPECT_EQ(shortened(measure, "migration=0.025", size, 1000), "migration=0.025");
  const std::string cut = shortened(measure, "migration=0.025", size,
                                    measure.width("migr", size) + measure.width("\u2026", size));
  EXPECT_EQ(cut, "migr\u2026");
  // A word wider than the line is shortened on its own line.
  const std::vector<std::string> narrow =
      wrapped(measure, "a conformism b", size, measure.width("conf", size) + 1, 3);
  ASSERT_EQ(narrow.size(), 3u);
  EXPECT_LE(measure.width(narrow[1], size), measure.width("conf", size) + 1);
}

// A word wider than the line breaks after the characters that join a name's parts, and its
// pieces fill the lines as words do, without spaces between them.
TEST_F(TextMeasureTest, AWordWiderThanTheLineBreaksAfterUnderscoresEqualsAndCommas) {
  const double size = 10;
  const auto across = [&](const char* text) { return measure.width(text, size) + 0.5; };
  const struct {
    std::string text;
    double width;
    int maxLines;
    std::vector<std::string> lines;
  } cases[] = {
      {"second_order_cost=0.01, migration=0.1",
       across("second_order_"),
       3,
       {"second_order_", "cost=0.01,", "migration=0.1"}},
      {"second_order_cost=0.01, migration=0.1",
       across("cost=0.01, migration="),
       3,
       {"second_order_cost=", "0.01, migration=0.1"}},
      {"a second_order_cost", across("a second_"), 3, {"a second_", "order_", "cost"}},
      {"win-constant", across("constant"), 2, {"win-", "constant"}},
      // A piece wider than the line is still shortened, and so is what the lines cannot hold.
      {"conformism_b", across("conf"), 3, {"c\u2026", "b"}},
      {"second_order_cost=0.01,", across("second_order_"), 1, {"second_ord\u2026"}},
      // A word that fits its own line is not broken.
      {"x second_order_cost", across("second_order_cost"), 3, {"x", "second_order_cost"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(wrapped(measure, c.text, size, c.width, c.maxLines), c.lines);
  }
}

}  // namespace
}  // namespace quillmere
