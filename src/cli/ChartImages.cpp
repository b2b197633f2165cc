// Off-screen chart images for the command line.
#include "cli/ChartImages.h"

#include <QBuffer>
#include <QByteArray>
#include <array>

#include "charts/GroupBarChart.h"
#include "charts/SimplexChart.h"

namespace quillmere {

// The sizes Setup gives the chart windows beside a main window 227 wide.
ChartImages::ChartImages()
    : simplex_(227, 227), groupBars_(227, 227), strategies_(681, 217), averagePayoff_(681, 217) {}

void ChartImages::draw(const GroupArray& groups, std::int32_t nGroups, std::int32_t generation,
                       std::int32_t gamesPerGeneration, const StrategySums& sums) {
  drawSimplex(simplex_, groups, nGroups);
  drawGroupBars(groupBars_, groups, nGroups);
  strategyTimeSeries_.draw(strategies_, sums, nGroups, generation);
  averagePayoffChart_.draw(averagePayoff_, groups, nGroups, generation, gamesPerGeneration);
}

std::string ChartImages::png(std::size_t chart) const {
  const std::array<const QtImageCanvas*, 4> canvases{&simplex_, &groupBars_, &strategies_,
                                                     &averagePayoff_};
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!canvases.at(chart)->image().save(&buffer, "PNG")) return {};
  return bytes.toStdString();
}

}  // namespace quillmere

extern "C" quillmere::ChartOutput* quillmere_create_chart_images() {
  return new quillmere::ChartImages();
}
