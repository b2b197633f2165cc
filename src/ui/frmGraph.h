// Form3: the group dynamics window, cleared once per run and never drawn on.
#pragma once

#include "ui/ChartWindow.h"

namespace quillmere {

class TForm3 : public ChartWindow {
 public:
  TForm3() : ChartWindow("Form3", 0, 498, 1021, 190) {}
};

}  // namespace quillmere
