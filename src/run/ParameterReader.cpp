// Reading the boxes in their fixed order, with the checks that refuse a run.
#include "run/ParameterReader.h"

#include "run/TextConversion.h"

namespace quillmere {

namespace {

std::optional<RunParameters> refuse(RunHost& host, const char* message, Control focus) {
  host.showMessage(message);
  host.setFocus(focus);
  return std::nullopt;
}

}  // namespace

std::optional<RunParameters> readRunParameters(RunHost& host) {
  RunParameters p;
  p.nGroups = StrToInt(host.text(Control::txtNumOfGroup));
  if (StrToInt(host.text(Control::txtGroupSize)) % 2 != 0) {
    return refuse(host, "Group size must be even number!", Control::txtGroupSize);
  }
  p.groupSize = StrToInt(host.text(Control::txtGroupSize));
  // The member slots and the group array hold no more than this.
  if (p.groupSize < 2 || p.groupSize > kMaxGroupSize) {
    return refuse(host, "Group size must be between 2 and 50!", Control::txtGroupSize);
  }
  if (p.nGroups < 1 || p.nGroups > kMaxGroups) {
    return refuse(host, "Number of groups must be between 1 and 25!", Control::txtNumOfGroup);
  }
  if (host.text(Control::cmbFreqOfGroup) == "Choose a Value") {
    return refuse(host, "Choose a value for the frequency of group competition!!",
                  Control::cmbFreqOfGroup);
  }
  if (StrToInt(host.text(Control::txtConform)) <= 0) {
    return refuse(host, "Level of Conformism must be a positive integer!!", Control::txtConform);
  }
  if (StrToFloat(host.text(Control::txtCost2)) < 0) {
    return refuse(host, "Cost for 2nd Order Punishment must be positive!!", Control::txtCost2);
  }
  p.competitionInterval = host.competitionIndex();
  p.mutationRate = StrToFloat(host.text(Control::txtMU));
  p.winConstant = StrToFloat(host.text(Control::txtAdv));
  p.V = StrToTruncatedInt(host.text(Control::txtValue));
  p.fightCost = StrToTruncatedInt(host.text(Control::txtCost));
  p.roundCount = StrToInt(host.text(Control::txtRound));
  p.ambiguity = StrToFloat(host.text(Control::txtAmbiguity));
  p.migrationRate = StrToFloat(host.text(Control::txtMigration));
  p.secondOrderCost = StrToFloat(host.text(Control::txtCost2));
  p.gamesPerGeneration = StrToInt(host.text(Control::txtNumOfGames));
  p.conformism = StrToFloat(host.text(Control::txtConform));
  p.baseLine = StrToFloat(host.text(Control::txtBase));
  p.deadWeightLoss = StrToFloat(host.text(Control::txtLoss));
  p.cows = StrToFloat(host.text(Control::txtCow));
  return p;
}

}  // namespace quillmere
