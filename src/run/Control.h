// The parameter boxes of the main window, by their control names.
#pragma once

#include <cstddef>

namespace quillmere {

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

inline constexpr std::size_t kControlCount = static_cast<std::size_t>(Control::txtRound) + 1;

}  // namespace quillmere
