// A scripted front end for the run driver: box texts, recorded messages, focus and progress.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "run/RunHost.h"

namespace quillmere::testing {

class FakeHost : public RunHost {
 public:
  FakeHost() {
    texts = {{Control::txtNumOfGroup, "25"},
             {Control::txtGroupSize, "20"},
             {Control::txtMigration, "0.1"},
             {Control::txtMU, "0.2"},
             {Control::txtValue, "2"},
             {Control::txtCost, "3"},
             {Control::txtBase, "0"},
             {Control::txtCow, "3"},
             {Control::txtLoss, "0"},
             {Control::txtAmbiguity, "0.00"},
             {Control::txtAdv, "0.2"},
             {Control::txtNumOfGames, "5"},
             {Control::txtCost2, "0"},
             {Control::txtConform, "1"},
             {Control::cmbFreqOfGroup, "Every One Generation"},
             {Control::txtRound, "10000"}};
  }

  // Takes the text by value: assigning a literal in place trips a false GCC 12 warning.
  void set(Control control, std::string value) { texts[control] = std::move(value); }

  std::string text(Control control) const override { return texts.at(control); }
  std::int32_t competitionIndex() const override { return competition; }
  void showMessage(const std::string& message) override { messages.push_back(message); }
  void setFocus(Control control) override { focused.push_back(control); }
  void setProgressRange(std::int32_t minimum, std::int32_t maximum) override {
    progressMinimum = minimum;
    progressMaximum = maximum;
  }
  void setProgressPosition(std::int32_t position) override { progress = position; }
  void setRunEnabled(bool enabled) override { runEnabled = enabled; }
  void processEvents() override {
    ++eventPasses;
    if (onEvents) onEvents(eventPasses);
  }
  GameMode gameMode() const override { return mode; }
  void clearGroupDynamics() override { ++clears; }
  void drawGeneration(const GroupArray&, std::int32_t, std::int32_t generation, std::int32_t,
                      const StrategySums&) override {
    drawn.push_back(generation);
  }

  std::map<Control, std::string> texts;
  std::int32_t competition = 1;
  GameMode mode = GameMode::Punishment;
  std::vector<std::string> messages;
  std::vector<Control> focused;
  std::int32_t progressMinimum = -1;
  std::int32_t progressMaximum = -1;
  std::int32_t progress = -1;
  bool runEnabled = true;
  int eventPasses = 0;
  int clears = 0;
  std::vector<std::int32_t> drawn;
  // Called at each event pass with its 1-based count: the place where buttons act.
  std::function<void(int)> onEvents;
};

}  // namespace quillmere::testing
