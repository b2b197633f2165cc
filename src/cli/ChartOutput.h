// The command line's chart images, behind an interface: the run draws them every generation
// and writes their files at the end.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/CGroup.h"
#include "model/PopulationStatistics.h"

namespace quillmere {

enum class ChartFormat { Png, Svg, Both };

// The files in the charts folder for a format, in the order of ChartOutput::file: each
// chart's PNG and then its SVG, as the format asks.
std::vector<std::string> chartFileNames(ChartFormat format);

class ChartOutput {
 public:
  virtual ~ChartOutput() = default;
  virtual void draw(const GroupArray& groups, std::int32_t nGroups, std::int32_t generation,
                    std::int32_t gamesPerGeneration, const StrategySums& sums) = 0;
  // The content of file i of chartFileNames, empty if it cannot be encoded.
  virtual std::string file(std::size_t index) const = 0;
};

// The charts for a format. PNG loads the image module, and with it Qt, only here; when it
// cannot be loaded this gives null and `error` says why in one line.
std::unique_ptr<ChartOutput> loadChartImages(ChartFormat format, std::string& error);

}  // namespace quillmere
