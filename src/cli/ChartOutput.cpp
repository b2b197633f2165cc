// Loading the chart images module from the executable's own folder.
#include "cli/ChartOutput.h"

#include <dlfcn.h>

#include <filesystem>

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
  std::error_code ignored;
  const auto folder = std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path();
  const auto path = folder / "quillmere-chart-images.so";
  // Kept loaded until the process ends: the images it makes live as long.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    error = dlerror();
    return nullptr;
  }
  using Factory = ChartOutput* (*)(ChartFormat);
  const auto create = reinterpret_cast<Factory>(dlsym(module, kChartOutputFactory));
  if (!create) {
    error = dlerror();
    return nullptr;
  }
  return std::unique_ptr<ChartOutput>(create(format));
}

}  // namespace quillmere
