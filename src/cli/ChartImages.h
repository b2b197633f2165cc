// The four charts drawn off screen every generation, at the sizes Setup gives the windows,
// and written as PNG or SVG files (or both, from the same drawing) at the end.
#pragma once

#include <memory>
#include <string>

#include "charts/canvas/FanOutCanvas.h"
#include "charts/canvas/SvgCanvas.h"
#include "charts/live/AveragePayoffChart.h"
#include "charts/live/StrategyTimeSeries.h"
#include "cli/ChartOutput.h"
#include "images/ImageModule.h"

namespace quillmere {

class ChartImages : public ChartOutput {
 public:
  // `images` makes the PNG images; none is needed for SVG alone.
  ChartImages(ChartFormat format, std::unique_ptr<ImageModule> images);

  void draw(const GroupArray& groups, std::int32_t nGroups, std::int32_t generation,
            std::int32_t gamesPerGeneration, const StrategySums& sums) override;
  // In the order of chartFileNames: simplex, group-bars, strategies, average-payoff.
  std::string file(std::size_t index) const override;

 private:
  // One chart's image and vector forms, and the canvas that draws on those wanted.
  struct Chart {
    Chart(int width, int height, ChartFormat format, ImageModule* images);
    Chart(const Chart&) = delete;
    Chart& operator=(const Chart&) = delete;

    std::unique_ptr<PngImage> image;  // none for SVG alone
    SvgCanvas vector;
    FanOutCanvas canvas;
  };

  ChartFormat format_;
  std::unique_ptr<ImageModule> images_;  // outlives the charts' images
  Chart simplex_;
  Chart groupBars_;
  Chart strategies_;
  Chart averagePayoff_;
  StrategyTimeSeries strategyTimeSeries_;
  AveragePayoffChart averagePayoffChart_;
};

}  // namespace quillmere
