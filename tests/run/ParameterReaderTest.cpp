// The checks of a run's parameters: messages, boxes, order, and what passes.
#include <gtest/gtest.h>

#include "run/ParameterReader.h"
#include "run/ParameterTable.h"

namespace quillmere {
namespace {

// Boxes not listed keep their default text, so a refusal can be traced to the changed boxes. When
// a box is listed twice the later text wins, as the pairs are assigned in order.
ParameterTexts textsWith(std::initializer_list<std::pair<Control, const char*>> changes) {
  ParameterTexts texts = ParameterTexts::defaults();
  for (const auto& [box, text] : changes) texts[box] = text;
  return texts;
}

// Null when the read gave parameters. The pointer goes into the variant passed in, so it may be
// used only while that variant lives: a temporary lasts to the end of the full expression, and a
// longer use needs a named variable.
const ParameterRefusal* refusalOf(const std::variant<RunParameters, ParameterRefusal>& read) {
  return std::get_if<ParameterRefusal>(&read);
}

// The decimals are compared exactly, without a tolerance, so a text such as 0.2 has to convert to
// the same double as the literal 0.2.
TEST(ParameterReader, DefaultTextsGiveTheDefaultRun) {
  const auto read = readRunParameters(ParameterTexts::defaults());
  // Stops the test here on a refusal; otherwise std::get below would throw and hide which check
  // failed.
  ASSERT_TRUE(std::holds_alternative<RunParameters>(read));
  const RunParameters& p = std::get<RunParameters>(read);
  EXPECT_EQ(p.nGroups, 25);
  EXPECT_EQ(p.groupSize, 20);
  EXPECT_EQ(p.competitionInterval, 1);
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

// The group size cases also fix which of its two checks comes first. -3 is both odd and out of
// range and gets the message about even numbers, while 0, -2 and 52 are even and so reach the
// range check.
TEST(ParameterReader, RefusalsNameTheProblemAndTheBox) {
  const struct {
    Control box;
    const char* text;
    const char* message;
  } cases[] = {
      {Control::txtGroupSize, "21", "Group size must be even number!"},
      {Control::txtGroupSize, "-3", "Group size must be even number!"},
      {Control::txtGroupSize, "0", "Group size must be between 2 and 50!"},
      {Control::txtGroupSize, "-2", "Group size must be between 2 and 50!"},
      {Control::txtGroupSize, "52", "Group size must be between 2 and 50!"},
      {Control::txtNumOfGroup, "0", "Number of groups must be between 1 and 25!"},
      {Control::txtNumOfGroup, "26", "Number of groups must be between 1 and 25!"},
      {Control::cmbFreqOfGroup, "Choose a Value",
       "Choose a value for the frequency of group competition!!"},
      {Control::txtConform, "0", "Level of Conformism must be a positive integer!!"},
      {Control::txtConform, "-2", "Level of Conformism must be a positive integer!!"},
      {Control::txtCost2, "-0.5", "Cost for 2nd Order Punishment must be positive!!"},
  };
  for (const auto& c : cases) {
    const auto read = readRunParameters(textsWith({{c.box, c.text}}));
    const ParameterRefusal* refusal = refusalOf(read);
    // ASSERT rather than EXPECT, since the lines below dereference the pointer.
    ASSERT_TRUE(refusal) << c.text;
    EXPECT_EQ(refusal->message, c.message);
    EXPECT_EQ(refusal->box, c.box) << c.text;
    // These texts convert well and the value is what gets refused, so no conversion error may be
    // attached.
    EXPECT_FALSE(refusal->conversion) << c.text;
  }
}

// Five boxes are wrong at once. Each step mends the box just reported, and the next refusal must
// then be for the next box in the order. The "x" in txtMU comes last although it is not a number
// at all, so the values of the four other boxes are judged before that text is converted.
TEST(ParameterReader, ChecksComeInTheirOrder) {
  ParameterTexts texts = textsWith({{Control::txtGroupSize, "21"},
                                    {Control::txtNumOfGroup, "30"},
                                    {Control::cmbFreqOfGroup, "Choose a Value"},
                                    {Control::txtConform, "0"},
                                    {Control::txtMU, "x"}});
  // The variant is a temporary, but it lives until the whole comparison is done, so reading
  // through the pointer is valid here.
  EXPECT_EQ(refusalOf(readRunParameters(texts))->message, "Group size must be even number!");
  texts[Control::txtGroupSize] = "20";
  EXPECT_EQ(refusalOf(readRunParameters(texts))->message,
            "Number of groups must be between 1 and 25!");
  texts[Control::txtNumOfGroup] = "25";
  EXPECT_EQ(refusalOf(readRunParameters(texts))->box, Control::cmbFreqOfGroup);
  texts[Control::cmbFreqOfGroup] = "Every Two Generation";
  EXPECT_EQ(refusalOf(readRunParameters(texts))->box, Control::txtConform);
  texts[Control::txtConform] = "2";
  EXPECT_EQ(refusalOf(readRunParameters(texts))->box, Control::txtMU);
}

// The limits themselves belong to the allowed ranges: 2 and 50 for the group size, 1 for the
// number of groups, 0 for the second order cost and for the rounds. A frequency text that is not
// in the list passes too; what is refused there is the prompt "Choose a Value".
TEST(ParameterReader, EdgesThatPass) {
  const struct {
    Control box;
    const char* text;
  } cases[] = {{Control::txtCost2, "0"},
               {Control::txtGroupSize, "2"},
               {Control::txtGroupSize, "50"},
               {Control::txtNumOfGroup, "1"},
               {Control::cmbFreqOfGroup, "typed text"},
               {Control::txtRound, "0"}};
  for (const auto& c : cases) {
    EXPECT_TRUE(
        std::holds_alternative<RunParameters>(readRunParameters(textsWith({{c.box, c.text}}))))
        << c.text;
  }
}

// The cut is toward zero, so -3.7 gives -3 where rounding down would give -4. The competition
// interval follows competitionIndex and not the text of the box: an index of -1 arrives as -1
// while the text keeps its default.
TEST(ParameterReader, ValueAndCostAreTruncatedAndTheChoiceAndGameCarriedOver) {
  ParameterTexts texts = textsWith({{Control::txtValue, "2.9"}, {Control::txtCost, "-3.7"}});
  texts.competitionIndex = -1;
  texts.game = GameMode::Property;
  // std::get throws if the read was a refusal, which fails the test.
  const RunParameters p = std::get<RunParameters>(readRunParameters(texts));
  EXPECT_EQ(p.V, 2);
  EXPECT_EQ(p.fightCost, -3);
  EXPECT_EQ(p.competitionInterval, -1);
  EXPECT_EQ(p.game, GameMode::Property);
}

// The first box read that does not convert is the one named, however early it is read.
TEST(ParameterReader, TextsThatAreNotNumbersNameTheirBoxAndTheConversion) {
  // The wording depends on the kind of box. 99999999999 in an integer box is "not a valid integer
  // value", while 1e10 in txtValue is read as a decimal first and fails afterwards, when the
  // truncated value exceeds 32 bits. "inf" and "nan" are refused although they are common
  // spellings of floating point values.
  const struct {
    Control box;
    const char* text;
    const char* problem;
  } cases[] = {{Control::txtConform, "1.5", "is not a valid integer value"},
               {Control::txtGroupSize, "twenty", "is not a valid integer value"},
               {Control::txtMU, "", "is not a valid floating point value"},
               {Control::txtValue, "1e10", "does not fit a 32-bit integer"},
               {Control::txtCost, "inf", "is not a valid floating point value"},
               {Control::txtRound, "99999999999", "is not a valid integer value"},
               {Control::txtMigration, "nan", "is not a valid floating point value"},
               {Control::txtNumOfGroup, "25.0", "is not a valid integer value"}};
  for (const auto& c : cases) {
    const auto read = readRunParameters(textsWith({{c.box, c.text}}));
    const ParameterRefusal* refusal = refusalOf(read);
    ASSERT_TRUE(refusal) << c.text;
    EXPECT_EQ(refusal->box, c.box) << c.text;
    // The conversion error must be present before its text and problem are read below.
    ASSERT_TRUE(refusal->conversion) << c.text;
    EXPECT_EQ(refusal->conversion->text(), c.text);
    EXPECT_EQ(refusal->conversion->problem(), c.problem);
    // The refusal shows the conversion's own message unchanged, so the two cannot drift apart.
    EXPECT_EQ(refusal->message, refusal->conversion->what());
  }
}

// Every list of parameters is read off the table, so its rows must name each box once and
// give each a default that passes the checks.
TEST(ParameterTable, EveryBoxHasOneRowAndNamesFindTheirRow) {
  // Casting the index to a Control relies on the boxes being numbered from 0 to kControlCount - 1
  // without gaps.
  for (std::size_t c = 0; c < kControlCount; ++c) {
    const auto box = static_cast<Control>(c);
    int rows = 0;
    // The comparison adds 1 for a match and 0 otherwise, so a missing row gives 0 and a doubled
    // one 2.
    for (const Parameter& parameter : kParameters) rows += parameter.box == box;
    EXPECT_EQ(rows, 1) << c;
    const Parameter& parameter = parameterOf(box);
    // Addresses are compared, not contents: the lookup has to return the row in the table itself,
    // by its name as well as by its column.
    EXPECT_EQ(findParameter(parameter.name), &parameter);
    EXPECT_EQ(findParameter(parameter.column), &parameter);
  }
  EXPECT_EQ(findParameter("game"), &kParameters.front());
  // The hyphenated name and the column with underscores lead to the same row.
  EXPECT_EQ(findParameter("second-order-cost"), findParameter("second_order_cost"));
  // An unknown name gives null, so callers have to test the result before using it.
  EXPECT_EQ(findParameter("seed"), nullptr);
  EXPECT_EQ(&roundsParameter(), &parameterOf(Control::txtRound));
}

// The kind counts as well as the number: whole numbers come out as std::int64_t, rates as double
// and the game as its lower-case word. A value returned in another kind would not match its
// ParameterValue here.
TEST(ParameterTable, ValuesComeOutInTheirColumnsKinds) {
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
