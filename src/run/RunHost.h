// What the run driver needs from a front end: the parameter texts, messages, focus,
// progress, the Run button, event processing, the game mode and the charts.
#pragma once

#include <cstdint>
#include <string>

#include "model/CGroup.h"
#include "model/Generation.h"
#include "model/PopulationStatistics.h"

namespace quillmere {

// The parameter boxes of the main window, by their control names.
enum class Control {
  txtNumOfGroup,
  txtGroupSize,
  txtMigration,
  txtMU,
  txtValue,
  txtCost,
  txtBase,
  txtCow,
  txtLoss,
  txtAmbiguity,
  txtAdv,
  txtNumOfGames,
  txtCost2,
  txtConform,
  cmbFreqOfGroup,
  txtRound,
};

class RunHost {
 public:
  virtual ~RunHost() = default;

  virtual std::string text(Control control) const = 0;
  // Index of the chosen group-competition item, -1 when none is chosen.
  virtual std::int32_t competitionIndex() const = 0;
  virtual void showMessage(const std::string& message) = 0;
  virtual void setFocus(Control control) = 0;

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
