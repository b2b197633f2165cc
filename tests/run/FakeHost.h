// A scripted window for the run driver: box texts, recorded refusals and progress.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "driver/RunHost.h"

namespace quillmere::testing {

class FakeHost : public RunHost {
 public:
  // Takes the text by value: assigning a literal in place trips a false GCC 12 warning.
  void set(std::string_view row, std::string value) { texts[row] = std::move(value); }

  ParameterTexts parameterTexts() const override { return texts; }
  void refuse(const ParameterRefusal& refusal) override { refusals.push_back(refusal); }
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

  ParameterTexts texts = ParameterTexts::defaults();
  GameMode mode = GameMode::Punishment;
  std::vector<ParameterRefusal> refusals;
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
