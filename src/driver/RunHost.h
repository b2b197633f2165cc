// What the window's run driver needs from the window: the parameter texts, refusals,
// progress, the Run button, event processing, the game mode and the charts.
#pragma once

#include <cstdint>

#include "model/CGroup.h"
#include "model/Generation.h"
#include "model/PopulationStatistics.h"
#include "run/ParameterReader.h"

namespace quillmere {

class RunHost {
 public:
  virtual ~RunHost() = default;

  virtual ParameterTexts parameterTexts() const = 0;
  // Tells the user why the run does not start and moves the focus to the box at fault.
  virtual void refuse(const ParameterRefusal& refusal) = 0;

  virtual void setProgressRange(std::int32_t minimum, std::int32_t maximum) = 0;
  virtual void setProgressPosition(std::int32_t position) = 0;
  virtual void setRunEnabled(bool enabled) = 0;
  // Delivers pending user input; Stop, Slower, Normal and Close act here.
  virtual void processEvents() = 0;
  // Read before every pass of games.
  virtual GameMode gameMode() const = 0;

  virtual void clearGroupDynamics() = 0;
  // After every generation, once its log row is written.
  virtual void drawGeneration(const GroupArray& groups, std::int32_t nGroups,
                              std::int32_t generation, std::int32_t gamesPerGeneration,
                              const StrategySums& sums) = 0;
};

}  // namespace quillmere
