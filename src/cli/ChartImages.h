// The four charts drawn off screen every generation, at the sizes Setup gives the windows,
// and written as PNG files at the end.
#pragma once

#include <string>

#include "charts/AveragePayoffChart.h"
#include "charts/StrategyTimeSeries.h"
#include "cli/ChartOutput.h"
#include "ui/QtImageCanvas.h"

namespace quillmere {

class ChartImages : public ChartOutput {
 public:
  ChartImages();

  void draw(const GroupArray& groups, std::int32_t nGroups, std::int32_t generation,
            std::int32_t gamesPerGeneration, const StrategySums& sums) override;
  std::string png(std::size_t chart) const override;

 private:
  QtImageCanvas simplex_;
  QtImageCanvas groupBars_;
  QtImageCanvas strategies_;
  QtImageCanvas averagePayoff_;
  StrategyTimeSeries strategyTimeSeries_;
  AveragePayoffChart averagePayoffChart_;
};

}  // namespace quillmere
