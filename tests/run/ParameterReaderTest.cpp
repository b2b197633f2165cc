// The checks of the Run command: messages, focus, order, and what passes.
#include <gtest/gtest.h>

#include "FakeHost.h"
#include "run/ParameterReader.h"
#include "run/TextConversion.h"

namespace quillmere {
namespace {

using testing::FakeHost;

TEST(ParameterReader, DefaultTextsGiveTheDefaultRun) {
  FakeHost host;
  const auto p = readRunParameters(host);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->nGroups, 25);
  EXPECT_EQ(p->groupSize, 20);
  EXPECT_EQ(p->competitionInterval, 1);
  EXPECT_EQ(p->mutationRate, 0.2);
  EXPECT_EQ(p->winConstant, 0.2);
  EXPECT_EQ(p->V, 2);
  EXPECT_EQ(p->fightCost, 3);
  EXPECT_EQ(p->roundCount, 10000);
  EXPECT_EQ(p->ambiguity, 0.0);
  EXPECT_EQ(p->migrationRate, 0.1);
  EXPECT_EQ(p->secondOrderCost, 0.0);
  EXPECT_EQ(p->gamesPerGeneration, 5);
  EXPECT_EQ(p->conformism, 1.0);
  EXPECT_EQ(p->baseLine, 0.0);
  EXPECT_EQ(p->deadWeightLoss, 0.0);
  EXPECT_EQ(p->cows, 3.0);
  EXPECT_TRUE(host.messages.empty());
}

TEST(ParameterReader, RefusalsNameTheProblemAndFocusTheBox) {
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
    FakeHost host;
    host.set(c.box, c.text);
    EXPECT_FALSE(readRunParameters(host)) << c.text;
    ASSERT_EQ(host.messages.size(), 1u) << c.text;
    EXPECT_EQ(host.messages[0], c.message);
    EXPECT_EQ(host.focused, std::vector<Control>{c.box}) << c.text;
  }
}

TEST(ParameterReader, ChecksComeInTheirOrder) {
  FakeHost host;
  host.set(Control::txtGroupSize, "21");
  host.set(Control::txtNumOfGroup, "30");
  host.set(Control::cmbFreqOfGroup, "Choose a Value");
  host.set(Control::txtConform, "0");
  EXPECT_FALSE(readRunParameters(host));
  EXPECT_EQ(host.messages, std::vector<std::string>{"Group size must be even number!"});

  host.messages.clear();
  host.set(Control::txtGroupSize, "20");
  EXPECT_FALSE(readRunParameters(host));
  EXPECT_EQ(host.messages, std::vector<std::string>{"Number of groups must be between 1 and 25!"});
}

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
    FakeHost host;
    host.set(c.box, c.text);
    EXPECT_TRUE(readRunParameters(host)) << c.text;
    EXPECT_TRUE(host.messages.empty());
  }
}

TEST(ParameterReader, ValueAndCostAreTruncated) {
  FakeHost host;
  host.set(Control::txtValue, "2.9");
  host.set(Control::txtCost, "-3.7");
  const auto p = readRunParameters(host);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->V, 2);
  EXPECT_EQ(p->fightCost, -3);
}

TEST(ParameterReader, TextsThatAreNotNumbersThrow) {
  const struct {
    Control box;
    const char* text;
  } cases[] = {{Control::txtConform, "1.5"},   {Control::txtGroupSize, "twenty"},
               {Control::txtMU, ""},           {Control::txtValue, "1e10"},
               {Control::txtCost, "inf"},      {Control::txtRound, "99999999999"},
               {Control::txtMigration, "nan"}, {Control::txtNumOfGroup, "25.0"}};
  for (const auto& c : cases) {
    FakeHost host;
    host.set(c.box, c.text);
    EXPECT_THROW(readRunParameters(host), ConversionError) << c.text;
    EXPECT_TRUE(host.messages.empty());
  }
}

}  // namespace
}  // namespace quillmere
