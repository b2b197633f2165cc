// Off-screen chart images for the command line.
#include "cli/ChartImages.h"

#include <array>
#include <utility>
#include <vector>

#include "charts/live/GroupBarChart.h"
#include "charts/live/SimplexChart.h"

namespace quillmere {

namespace {

// Draws four charts off screen and hands out their encoded files by index. Each Chart owns a
// vector canvas and, unless the format is SVG alone, a PNG image; its fan-out canvas sends one set
// of drawing calls to the forms wanted. The draw method feeds all four charts, and file later
// picks a chart and form by the numbering of chartFileNames.
bool wantsPng(ChartFormat format) { return format != ChartFormat::Svg; }
bool wantsSvg(ChartFormat format) { return format != ChartFormat::Png; }

}  // namespace

ChartImages::Chart::Chart(int width, int height, ChartFormat format, ImageModule* images)
    : image(wantsPng(format) ? images->image(width, height) : nullptr),
      vector(width, height),
      canvas([&]() {
        // The pointers lead into this same Chart, so image and vector must be built before canvas,
        // and a Chart must not be copied.
        std::vector<Canvas*> targets;
        if (image) targets.push_back(&image->canvas());
        if (wantsSvg(format)) targets.push_back(&vector);
        return targets;
      }()) {}

// The sizes Setup gives the chart windows beside a main window 227 wide.
ChartImages::ChartImages(ChartFormat format, std::unique_ptr<ImageModule> images)
    : format_(format),
      images_(std::move(images)),
      simplex_(227, 227, format, images_.get()),
      groupBars_(227, 227, format, images_.get()),
      strategies_(681, 217, format, images_.get()),
      averagePayoff_(681, 217, format, images_.get()) {}

void ChartImages::draw(const GroupArray& groups, std::int32_t nGroups, std::int32_t generation,
                       std::int32_t gamesPerGeneration, const StrategySums& sums) {
  drawSimplex(simplex_.canvas, groups, nGroups);
  drawGroupBars(groupBars_.canvas, groups, nGroups);
  strategyTimeSeries_.draw(strategies_.canvas, sums, nGroups, generation);
  averagePayoffChart_.draw(averagePayoff_.canvas, groups, nGroups, generation, gamesPerGeneration);
}

std::string ChartImages::file(std::size_t index) const {
  // This order must match the chart names in chartFileNames.
  const std::array<const Chart*, 4> charts{&simplex_, &groupBars_, &strategies_, &averagePayoff_};
  // With both formats, index 5 gives 5 / 2 = 2, the strategies chart, and being odd means its SVG.
  // An index past the last chart makes at() throw.
  const std::size_t perChart = format_ == ChartFormat::Both ? 2 : 1;
  const Chart& chart = *charts.at(index / perChart);
  const bool svg = format_ == ChartFormat::Svg || (format_ == ChartFormat::Both && index % 2 == 1);
  return svg ? chart.vector.document() : chart.image->png();
}

}  // namespace quillmere
