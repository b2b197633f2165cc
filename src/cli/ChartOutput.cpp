// The chart files of a format, and the chart images with the image module a format needs.
#include "cli/ChartOutput.h"

#include <utility>

#include "cli/ChartImages.h"

namespace quillmere {

std::vector<std::string> chartFileNames(ChartFormat format) {
  std::vector<std::string> names;
  for (const char* chart : {"simplex", "group-bars", "strategies", "average-payoff"}) {
    if (format != ChartFormat::Svg) names.push_back(std::string(chart) + ".png");
    if (format != ChartFormat::Png) names.push_back(std::string(chart) + ".svg");
  }
  return names;
}

std::unique_ptr<ChartOutput> loadChartImages(ChartFormat format, std::string& error) {
  std::unique_ptr<ImageModule> images;
  if (format != ChartFormat::Svg) {
    images = loadImageModule(error);
    if (!images) return nullptr;
  }
  return std::make_unique<ChartImages>(format, std::move(images));
}

}  // namespace quillmere
