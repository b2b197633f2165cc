// Form6: the average payoff chart (never shown).
#pragma once

#include "ui/ChartWindow.h"

namespace quillmere {

class TForm6 : public ChartWindow {
 public:
  TForm6() : ChartWindow("Form6", 192, 107, 696, 480) {}
};

}  // namespace quillmere
