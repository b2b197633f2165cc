// Reading the boxes in their fixed order, with the checks that refuse a run. The first
// refusal or unreadable text decides what the user is told, so the order is part of the rule.
#include "run/ParameterReader.h"

#include "model/CGroup.h"
#include "run/ParameterTable.h"
#include "run/ShownValue.h"

namespace quillmere {

namespace {

// Converts box texts into RunParameters, or into a refusal that names the box at fault. Each
// conversion goes through BoxReader, which notes the box before converting its text; when a
// conversion throws, readRunParameters uses that note to build the refusal, and refusalText can
// turn it into a command-line message. A broken rule returns its refusal directly, without a
// throw.
class BoxReader {
 public:
  explicit BoxReader(const ParameterTexts& texts) : texts_(texts) {}

  std::int32_t integer(Control box) { return StrToInt(text(box)); }
  double decimal(Control box) { return StrToFloat(text(box)); }
  std::int32_t truncated(Control box) { return StrToTruncatedInt(text(box)); }
  Control lastRead() const { return lastRead_; }

 private:
  const std::string& text(Control box) {
    lastRead_ = box;
    return texts_[box];
  }

  const ParameterTexts& texts_;
  Control lastRead_ = Control::txtNumOfGroup;
};

ParameterRefusal refuse(Control box, const char* message) { return {box, message, std::nullopt}; }

std::variant<RunParameters, ParameterRefusal> readChecked(const ParameterTexts& texts,
                                                          BoxReader& in) {
  using enum Control;
  RunParameters p;
  p.nGroups = in.integer(txtNumOfGroup);
  // Parity is tested before the range, so 51 gets the even-number message and 52 the range
  // message; 0 is even and is refused by the range.
  if (in.integer(txtGroupSize) % 2 != 0) {
    return refuse(txtGroupSize, "Group size must be even number!");
  }
  p.groupSize = in.integer(txtGroupSize);
  // The member slots and the group array hold no more than this.
  if (p.groupSize < 2 || p.groupSize > kMaxGroupSize) {
    return refuse(txtGroupSize, "Group size must be between 2 and 50!");
  }
  if (p.nGroups < 1 || p.nGroups > kMaxGroups) {
    return refuse(txtNumOfGroup, "Number of groups must be between 1 and 25!");
  }
  if (texts[cmbFreqOfGroup] == "Choose a Value") {
    return refuse(cmbFreqOfGroup, "Choose a value for the frequency of group competition!!");
  }
  // The text is converted as an integer here and as a decimal further down, so it has to satisfy
  // both conversions.
  if (in.integer(txtConform) <= 0) {
    return refuse(txtConform, "Level of Conformism must be a positive integer!!");
  }
  if (in.decimal(txtCost2) < 0) {
    return refuse(txtCost2, "Cost for 2nd Order Punishment must be positive!!");
  }
  p.competitionInterval = texts.competitionIndex;
  // The remaining boxes are converted without range checks. An unreadable text here is reported
  // only after the rules above have passed, and the first one in this order wins.
  p.mutationRate = in.decimal(txtMU);
  p.winConstant = in.decimal(txtAdv);
  p.V = in.truncated(txtValue);
  p.fightCost = in.truncated(txtCost);
  p.roundCount = in.integer(txtRound);
  p.ambiguity = in.decimal(txtAmbiguity);
  p.migrationRate = in.decimal(txtMigration);
  p.secondOrderCost = in.decimal(txtCost2);
  p.gamesPerGeneration = in.integer(txtNumOfGames);
  p.conformism = in.decimal(txtConform);
  p.baseLine = in.decimal(txtBase);
  p.deadWeightLoss = in.decimal(txtLoss);
  p.cows = in.decimal(txtCow);
  p.game = texts.game;
  return p;
}

}  // namespace

ParameterTexts ParameterTexts::defaults() {
  ParameterTexts texts;
  for (const Parameter& parameter : kParameters) {
    if (parameter.kind != ParameterKind::Competition && parameter.box) {
      texts[*parameter.box] = parameter.defaultText;
    }
  }
  // The struct gives competitionIndex no initial value, so it has to be set here, in step with the
  // item's words.
  texts.competitionIndex = kDefaultCompetitionIndex;
  texts[Control::cmbFreqOfGroup] = kCompetitionItems[kDefaultCompetitionIndex];
  return texts;
}

std::string refusalText(const ParameterRefusal& refusal) {
  const std::string option = "--" + std::string(parameterOf(refusal.box).name);
  if (refusal.conversion) {
    return option + ": " + quotedValue(refusal.conversion->text()) + " " +
           refusal.conversion->problem();
  }
  // An odd size, for example, gives "--group-size: Group size must be even number!".
  return option + ": " + refusal.message;
}

std::variant<RunParameters, ParameterRefusal> readRunParameters(const ParameterTexts& texts) {
  // Declared outside the try block so that the handler can still ask which box was read last.
  BoxReader in(texts);
  try {
    return readChecked(texts, in);
  } catch (const ConversionError& error) {
    return ParameterRefusal{in.lastRead(), error.what(), error};
  }
}

}  // namespace quillmere
