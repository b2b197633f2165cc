// Off-screen chart images for the command line.
#include "cli/ChartImages.h"

#include <QString>
#include <filesystem>

#include "charts/GroupBarChart.h"
#include "charts/SimplexChart.h"

namespace quillmere {

namespace {

bool wantsPng(ChartFormat format) { return format != ChartFormat::Svg; }
bool wantsSvg(ChartFormat format) { return format != ChartFormat::Png; }

}  // namespace

ChartImages::Chart::Chart(const char* name, int width, int height, ChartFormat format)
    : name(name), image(width, height), vector(width, height), canvas([&]() {
        std::vector<Canvas*> targets;
        if (wantsPng(format)) targets.push_back(&image);
        if (wantsSvg(format)) targets.push_back(&vector);
        return targets;
      }()) {}

bool ChartImages::Chart::save(const std::string& directory, ChartFormat format) const {
  const std::filesystem::path path = std::filesystem::path(directory) / name;
  if (wantsPng(format) && !image.savePng(QString::fromStdString(path.string() + ".png"))) {
    return false;
  }
  return !wantsSvg(format) || vector.save(path.string() + ".svg");
}

// The sizes Setup gives the chart windows beside a main window 227 wide.
ChartImages::ChartImages(ChartFormat format)
    : format_(format),
      simplex_("simplex", 227, 227, format),
      groupBars_("group-bars", 227, 227, format),
      strategies_("strategies", 681, 217, format),
      averagePayoff_("average-payoff", 681, 217, format) {}

void ChartImages::draw(const GroupArray& groups, std::int32_t nGroups, std::int32_t generation,
                       std::int32_t gamesPerGeneration, const StrategySums& sums) {
  drawSimplex(simplex_.canvas, groups, nGroups);
  drawGroupBars(groupBars_.canvas, groups, nGroups);
  strategyTimeSeries_.draw(strategies_.canvas, sums, nGroups, generation);
  averagePayoffChart_.draw(averagePayoff_.canvas, groups, nGroups, generation, gamesPerGeneration);
}

bool ChartImages::save(const std::string& directory) const {
  return simplex_.save(directory, format_) && groupBars_.save(directory, format_) &&
         strategies_.save(directory, format_) && averagePayoff_.save(directory, format_);
}

}  // namespace quillmere

extern "C" quillmere::ChartOutput* quillmere_create_chart_images(quillmere::ChartFormat format) {
  return new quillmere::ChartImages(format);
}
