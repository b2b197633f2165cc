// Form2: the simplex chart.
#pragma once

#include "ui/ChartWindow.h"

namespace quillmere {

class TForm2 : public ChartWindow {
 public:
  TForm2() : ChartWindow("Form2", 159, 339, 696, 480) {}
};

}  // namespace quillmere
