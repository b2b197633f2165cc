// The command line's chart images, behind an interface: they live in a module loaded only
// for --charts, so a run without charts does not load the graphics libraries.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "model/CGroup.h"
#include "model/PopulationStatistics.h"

namespace quillmere {

// The files in the charts folder, in the order of ChartOutput::png.
inline constexpr std::array<const char*, 4> kChartFileNames{"simplex.png", "group-bars.png",
                                                            "strategies.png", "average-payoff.png"};

class ChartOutput {
 public:
  virtual ~ChartOutput() = default;
  virtual void draw(const GroupArray& groups, std::int32_t nGroups, std::int32_t generation,
                    std::int32_t gamesPerGeneration, const StrategySums& sums) = 0;
  // The PNG file of chart i (kChartFileNames), empty if it cannot be encoded.
  virtual std::string png(std::size_t chart) const = 0;
};

// The name of the module's factory, a function returning a new ChartOutput.
inline constexpr const char* kChartOutputFactory = "quillmere_create_chart_images";

// Loads the module that sits beside this executable. On failure gives null and says why.
std::unique_ptr<ChartOutput> loadChartImages(std::string& error);

}  // namespace quillmere
