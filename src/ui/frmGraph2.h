// Form5: the group bar chart.
#pragma once

#include "ui/ChartWindow.h"

namespace quillmere {

class TForm5 : public ChartWindow {
 public:
  TForm5() : ChartWindow("Form5", 55, 353, 696, 480) {}
};

}  // namespace quillmere
