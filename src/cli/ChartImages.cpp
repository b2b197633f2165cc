// Off-screen chart images for the command line.
#include "cli/ChartImages.h"

#include <QBuffer>
#include <QByteArray>
#include <array>

#include "charts/GroupBarChart.h"
#include "charts/SimplexChart.h"

namespace quillmere {

namespace {

bool wantsPng(ChartFormat format) { return format != ChartFormat::Svg; }
bool wantsSvg(ChartFormat format) { return format != ChartFormat::Png; }

}  // namespace

ChartImages::Chart::Chart(int width, int height, ChartFormat format)
    : image(width, height), vector(width, height), canvas([&]() {
        std::vector<Canvas*> targets;
        if (wantsPng(format)) targets.push_back(&image);
        if (wantsSvg(format)) targets.push_back(&vector);
        return targets;
      }()) {}

std::string ChartImages::Chart::png() const {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.image().save(&buffer, "PNG")) return {};
  return bytes.toStdString();
}

// The sizes Setup gives the chart windows beside a main window 227 wide.
ChartImages::ChartImages(ChartFormat format)
    : format_(format),
      simplex_(227, 227, format),
      groupBars_(227, 227, format),
      strategies_(681, 217, format),
      averagePayoff_(681, 217, format) {}

void ChartImages::draw(const GroupArray& groups, std::int32_t nGroups, std::int32_t generation,
                       std::int32_t gamesPerGeneration, const StrategySums& sums) {
  drawSimplex(simplex_.canvas, groups, nGroups);
  drawGroupBars(groupBars_.canvas, groups, nGroups);
  strategyTimeSeries_.draw(strategies_.canvas, sums, nGroups, generation);
  averagePayoffChart_.draw(averagePayoff_.canvas, groups, nGroups, generation, gamesPerGeneration);
}

std::string ChartImages::file(std::size_t index) const {
  const std::array<const Chart*, 4> charts{&simplex_, &groupBars_, &strategies_, &averagePayoff_};
  const std::size_t perChart = format_ == ChartFormat::Both ? 2 : 1;
  const Chart& chart = *charts.at(index / perChart);
  const bool svg = format_ == ChartFormat::Svg || (format_ == ChartFormat::Both && index % 2 == 1);
  return svg ? chart.vector.document() : chart.png();
}

}  // namespace quillmere

extern "C" quillmere::ChartOutput* quillmere_create_chart_images(quillmere::ChartFormat format) {
  return new quillmere::ChartImages(format);
}
