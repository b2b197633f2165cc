// Off-screen chart images for the command line.
#include "cli/ChartImages.h"

#include <QString>
#include <filesystem>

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

bool ChartImages::save(const std::string& directory) const {
  const std::filesystem::path dir(directory);
  const auto file = [&](const char* name) { return QString::fromStdString((dir / name).string()); };
  return simplex_.savePng(file("simplex.png")) && groupBars_.savePng(file("group-bars.png")) &&
         strategies_.savePng(file("strategies.png")) &&
         averagePayoff_.savePng(file("average-payoff.png"));
}

}  // namespace quillmere

extern "C" quillmere::ChartOutput* quillmere_create_chart_images() {
  return new quillmere::ChartImages();
}
