// Form4: the strategy time series.
#pragma once

#include "ui/ChartWindow.h"

namespace quillmere {

class TForm4 : public ChartWindow {
 public:
  TForm4() : ChartWindow("Form4", 233, 198, 696, 480) {}
};

}  // namespace quillmere
