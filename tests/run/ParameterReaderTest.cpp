// The checks of a run's parameters: messages, boxes, order, and what passes.
#include <gtest/gtest.h>

#include "run/ParameterReader.h"
#include "run/ParameterTable.h"

namespace quillmere {
namespace {

// The changes are laid over the default texts, so a case departs from an accepted run only in the
// boxes it names. Pairs are applied in order, and a row named twice keeps its last text.
ParameterTexts textsWith(std::initializer_list<std::pair<const char*, const char*>> changes) {
  ParameterTexts texts = ParameterTexts::defaults();
  for (const auto& [row, text] : changes) texts[row] = text;
  return texts;
}

// An accepted read gives "(none)", so a missing refusal shows up as an ordinary mismatch of names.
// The refusal holds its parameter by pointer, so the name lies outside the variant and callers may
// pass a temporary.
std::string_view refusedName(const std::variant<RunParameters, ParameterRefusal>& read) {
  const auto* refusal = std::get_if<ParameterRefusal>(&read);
  return refusal ? refusal->parameter->name : "(none)";
}

// Null when the read was accepted. The pointer leads into the argument, so it lasts only as long
// as the variant: callers keep the read in a local or use the result within the same expression.
const ParameterRefusal* refusalOf(const std::variant<RunParameters, ParameterRefusal>& read) {
  return std::get_if<ParameterRefusal>(&read);
}

TEST(ParameterReader, DefaultTextsGiveTheDefaultRun) {
  const auto read = readRunParameters(ParameterTexts::defaults());
  ASSERT_TRUE(std::holds_alternative<RunParameters>(read));
  const RunParameters& p = std::get<RunParameters>(read);
  EXPECT_EQ(p.nGroups, 25);
  EXPECT_EQ(p.groupSize, 20);
  EXPECT_EQ(p.competitionInterval, 1);
  // Mutation and the win constant share the default 0.2, so equal values here cannot show which
  // box fed which member; EveryNumberRowIsReadFromItsOwnText changes one row at a time for that.
  EXPECT_EQ(p.mutationRate, 0.2);
  EXPECT_EQ(p.winConstant, 0.2);
  EXPECT_EQ(p.V, 2);
  EXPECT_EQ(p.fightCost, 3);
  EXPECT_EQ(p.roundCount, 10000);
  EXPECT_EQ(p.ambiguity, 0.0);
  EXPECT_EQ(p.migrationRate, 0.1);
  EXPECT_EQ(p.secondOrderCost, 0.0);
  EXPECT_EQ(p.gamesPerGeneration, 5);
  EXPECT_EQ(p.conformism, 1.0);
  EXPECT_EQ(p.baseLine, 0.0);
  EXPECT_EQ(p.deadWeightLoss, 0.0);
  EXPECT_EQ(p.cows, 3.0);
  EXPECT_EQ(p.game, GameMode::Punishment);
}

TEST(ParameterReader, RefusalsNameTheProblemAndTheBox) {
  // Parity is checked before range: -3 breaks both rules and gets the parity message, while 0, -2
  // and 52 are even and reach the range check. The upper edge is probed with 52 because 51 would
  // be refused as odd. In C++ -3 % 2 is -1, so a parity test must not compare the remainder with
  // 1.
  const struct {
    const char* box;
    const char* text;
    const char* message;
  } cases[] = {
      {"group-size", "21", "Group size must be even number!"},
      {"group-size", "-3", "Group size must be even number!"},
      {"group-size", "0", "Group size must be between 2 and 50!"},
      {"group-size", "-2", "Group size must be between 2 and 50!"},
      {"group-size", "52", "Group size must be between 2 and 50!"},
      {"groups", "0", "Number of groups must be between 1 and 25!"},
      {"groups", "26", "Number of groups must be between 1 and 25!"},
      {"competition", "Choose a Value", "Choose a value for the frequency of group competition!!"},
      {"conformism", "0", "Level of Conformism must be a positive integer!!"},
      {"conformism", "-2", "Level of Conformism must be a positive integer!!"},
      {"second-order-cost", "-0.5", "Cost for 2nd Order Punishment must be positive!!"},
  };
  for (const auto& c : cases) {
    const auto read = readRunParameters(textsWith({{c.box, c.text}}));
    const ParameterRefusal* refusal = refusalOf(read);
    ASSERT_TRUE(refusal) << c.text;
    EXPECT_EQ(refusal->message, c.message);
    EXPECT_EQ(refusal->parameter->name, c.box) << c.text;
    // These texts were refused by a rule on their value or choice, not because a number failed to
    // convert, so no conversion error comes with them.
    EXPECT_FALSE(refusal->conversion) << c.text;
  }
}

TEST(ParameterReader, ChecksComeInTheirOrder) {
  // Five boxes are bad at once and are repaired one by one, so each repair uncovers the next
  // check. Mutation comes last although its text is not even a number: a later box is not reported
  // while an earlier one is still refused.
  ParameterTexts texts = textsWith({{"group-size", "21"},
                                    {"groups", "30"},
                                    {"competition", "Choose a Value"},
                                    {"conformism", "0"},
                                    {"mutation", "x"}});
  EXPECT_EQ(refusalOf(readRunParameters(texts))->message, "Group size must be even number!");
  texts["group-size"] = "20";
  EXPECT_EQ(refusalOf(readRunParameters(texts))->message,
            "Number of groups must be between 1 and 25!");
  texts["groups"] = "25";
  EXPECT_EQ(refusedName(readRunParameters(texts)), "competition");
  // Only the text changes here; the competition index keeps its default.
  texts["competition"] = "Every Two Generation";
  EXPECT_EQ(refusedName(readRunParameters(texts)), "conformism");
  texts["conformism"] = "2";
  EXPECT_EQ(refusedName(readRunParameters(texts)), "mutation");
}

TEST(ParameterReader, EdgesThatPass) {
  // The limits themselves are accepted: 2 and 50 members, 1 group, a cost of 0 and 0 rounds. For
  // the competition box free text passes too, since it is the "Choose a Value" prompt that gets
  // refused.
  const struct {
    const char* box;
    const char* text;
  } cases[] = {{"second-order-cost", "0"},    {"group-size", "2"},
               {"group-size", "50"},          {"groups", "1"},
               {"competition", "typed text"}, {"rounds", "0"}};
  for (const auto& c : cases) {
    EXPECT_TRUE(
        std::holds_alternative<RunParameters>(readRunParameters(textsWith({{c.box, c.text}}))))
        << c.text;
  }
}

TEST(ParameterReader, ValueAndCostAreTruncatedAndTheChoiceAndGameCarriedOver) {
  // Truncation goes toward zero: 2.9 becomes 2, and -3.7 becomes -3, where rounding down would
  // give -4.
  ParameterTexts texts = textsWith({{"value", "2.9"}, {"cost", "-3.7"}});
  // The index reaches competitionInterval unchanged, even as -1. The read still passes because the
  // box keeps its default text.
  texts.competitionIndex = -1;
  texts.game = GameMode::Property;
  const RunParameters p = std::get<RunParameters>(readRunParameters(texts));
  EXPECT_EQ(p.V, 2);
  EXPECT_EQ(p.fightCost, -3);
  EXPECT_EQ(p.competitionInterval, -1);
  EXPECT_EQ(p.game, GameMode::Property);
}

// The first box read that does not convert is the one named, however early it is read.
TEST(ParameterReader, TextsThatAreNotNumbersNameTheirBoxAndTheConversion) {
  // An integer box takes no decimal point, so 25.0 fails although its value is whole, and
  // 99999999999 fails as an integer because it exceeds 2147483647. The value box is read as
  // floating point first: 1e10 converts, then fails the narrowing to 32 bits, hence its different
  // message. Infinity and nan are refused, though the standard library's own conversions accept
  // them.
  const struct {
    const char* box;
    const char* text;
    const char* problem;
  } cases[] = {{"conformism", "1.5", "is not a valid integer value"},
               {"group-size", "twenty", "is not a valid integer value"},
               {"mutation", "", "is not a valid floating point value"},
               {"value", "1e10", "does not fit a 32-bit integer"},
               {"cost", "inf", "is not a valid floating point value"},
               {"rounds", "99999999999", "is not a valid integer value"},
               {"migration", "nan", "is not a valid floating point value"},
               {"groups", "25.0", "is not a valid integer value"}};
  for (const auto& c : cases) {
    const auto read = readRunParameters(textsWith({{c.box, c.text}}));
    const ParameterRefusal* refusal = refusalOf(read);
    ASSERT_TRUE(refusal) << c.text;
    EXPECT_EQ(refusal->parameter->name, c.box) << c.text;
    ASSERT_TRUE(refusal->conversion) << c.text;
    EXPECT_EQ(refusal->conversion->text(), c.text);
    EXPECT_EQ(refusal->conversion->problem(), c.problem);
    // For a text that does not convert, the message shown is the conversion error's own, not one
    // of the rule messages.
    EXPECT_EQ(refusal->message, refusal->conversion->what());
  }
}

// Every list of parameters is read off the table, so its names and columns must find their
// own row.
TEST(ParameterTable, NamesAndColumnsFindTheirRow) {
  // Addresses are compared, not contents, so two rows sharing a name or column would fail here:
  // the lookup can return just one of them.
  for (const Parameter& parameter : kParameters) {
    EXPECT_EQ(findParameter(parameter.name), &parameter) << parameter.name;
    EXPECT_EQ(findParameter(parameter.column), &parameter) << parameter.name;
    EXPECT_EQ(&parameterNamed(parameter.name), &parameter) << parameter.name;
  }
  EXPECT_EQ(findParameter("second-order-cost"), findParameter("second_order_cost"));
  // An unknown name gives null from findParameter but throws from parameterNamed, which is for
  // names that must exist.
  EXPECT_EQ(findParameter("seed"), nullptr);
  EXPECT_THROW(parameterNamed("seed"), std::logic_error);
  EXPECT_EQ(roundsParameter().column, "rounds");
}

// Each number row is read from its own text into its own member: a text that does not
// convert is refused naming that row, and a text of its own comes out as its value.
TEST(ParameterReader, EveryNumberRowIsReadFromItsOwnText) {
  for (const Parameter& row : kParameters) {
    // These two rows hold choices, not numbers: "x" would pass as a competition text, and the game
    // is taken from its own field.
    if (row.kind == ParameterKind::Game || row.kind == ParameterKind::Competition) continue;
    ParameterTexts texts = ParameterTexts::defaults();
    texts[row] = std::string("x");
    EXPECT_EQ(refusedName(readRunParameters(texts)), row.name);

    // A value no default has, which every check lets pass.
    const std::string text = row.name == "group-size" ? "14" : row.name == "groups" ? "9" : "4";
    texts[row] = text;
    const auto read = readRunParameters(texts);
    ASSERT_TRUE(std::holds_alternative<RunParameters>(read)) << row.name;
    const ParameterValue value = row.valueIn(std::get<RunParameters>(read));
    // The expected value is built in the row's own kind, a 64-bit integer or a double. Since 4 is
    // whole, it also survives the truncation of value and cost.
    EXPECT_EQ(row.isInteger() ? ParameterValue{std::int64_t{std::stoi(text)}}
                              : ParameterValue{std::stod(text)},
              value)
        << row.name;
  }
}

TEST(ParameterTable, ValuesComeOutInTheirColumnsKinds) {
  // Integer members come out as std::int64_t with their sign kept, and the game as its lowercase
  // name. Rows are looked up here by name or by column alike.
  RunParameters p;
  p.game = GameMode::Property;
  p.groupSize = 12;
  p.migrationRate = 0.25;
  p.V = -7;
  EXPECT_EQ(findParameter("game")->valueIn(p), ParameterValue{std::string("property")});
  EXPECT_EQ(findParameter("group_size")->valueIn(p), ParameterValue{std::int64_t{12}});
  EXPECT_EQ(findParameter("migration")->valueIn(p), ParameterValue{0.25});
  EXPECT_EQ(findParameter("value")->valueIn(p), ParameterValue{std::int64_t{-7}});
}

}  // namespace
}  // namespace quillmere
