// The plot subcommand: options, the request to the database, drawing and writing.
#include "sweep/commands/PlotCommand.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <variant>

#include "charts/SensitivityPlot.h"
#include "charts/SvgCanvas.h"
#include "images/ImageModule.h"
#include "program/FileReplacement.h"
#include "run/ShownValue.h"
#include "sweep/plan/SweepFile.h"
#include "sweep/report/PlotData.h"
#include "sweep/report/SensitivityAnalysis.h"
#include "sweep/store/StoreError.h"

namespace quillmere {

namespace {

struct PlotOptions {
  std::string database;
  std::string kind;  // heatmap, series or simplex
  std::string output;
  std::string x;
  std::string y;
  std::string metric = "punisher-share-mean";
  std::vector<std::string> where;  // name=value
  std::string position = "final";  // simplex: final or window-mean
  std::string width;               // pixels, or centimetres with "cm"
  std::string height;
};

enum class FileKind { Svg, Png };

FileKind fileKind(const std::string& path) {
  const std::string ending = std::filesystem::path(path).extension().string();
  if (ending == ".svg") return FileKind::Svg;
  if (ending == ".png") return FileKind::Png;
  throw PlotRequestError("-o: '" + path + "' must end in .svg or .png");
}

// "1200" or "1200px" in pixels, "8.5cm" in centimetres at the plots' 300 dots per inch.
int pixels(const std::string& option, const std::string& text, double fallback) {
  if (text.empty()) return static_cast<int>(std::lround(fallback));
  std::size_t used = 0;
  double value = 0;
  try {
    value = std::stod(text, &used);
  } catch (const std::exception&) {
  }
  const std::string unit = text.substr(used);
  double result = -1;
  if (used > 0 && (unit.empty() || unit == "px")) result = value;
  if (used > 0 && unit == "cm") result = value * kPixelsPerCm;
  if (!(result >= 100 && result <= 20000)) {
    throw PlotRequestError(option + ": '" + text +
                           "' is not a size of 100 to 20000 pixels (e.g. 1200, 1200px or 8.5cm)");
  }
  return static_cast<int>(std::lround(result));
}

PlotRequest requestOf(const PlotOptions& options) {
  PlotRequest request{options.x, options.y, options.metric, {}, options.position == "window-mean"};
  for (const std::string& filter : options.where) {
    const std::size_t equals = filter.find('=');
    if (equals == std::string::npos || equals == 0) {
      throw PlotRequestError("--where: '" + filter + "' is not name=value");
    }
    request.where.emplace_back(filter.substr(0, equals), filter.substr(equals + 1));
  }
  return request;
}

using PlotDataOf = std::variant<HeatmapData, SeriesData, SimplexData, SensitivityData>;

// The indices as `sensitivity` computes them, with its bootstrap settings' defaults.
SensitivityData sensitivityData(const std::string& path, const std::string& metricName) {
  const RunMetric* metric = findMetric(metricName);
  if (!metric) throw PlotRequestError("--metric: '" + metricName + "' is not a run metric");
  ResultStore store = ResultStore::openForReading(path);
  const SweepPlan plan = parseSweepFile(store.status().sweepFile, path);
  constexpr std::size_t kResamples = 1000;
  const Sensitivity result = analyseSensitivity(store, plan, *metric, kResamples, 1);
  SensitivityData data{std::string(metric->name), {}, {}, {}};
  if (result.method == SamplingDesign::Method::Sobol) {
    data.caption = "N = " + std::to_string(result.samples) +
                   "; bars: estimates, whiskers: 95 % bootstrap intervals";
    for (const SensitivityRow& row : result.rows) {
      data.bars.push_back(
          {row.parameter, row.s1, row.s1Low, row.s1High, row.st, row.stLow, row.stHigh});
    }
  } else {
    data.caption = std::to_string(result.samples) + " trajectories; effects per unit of range";
    for (const SensitivityRow& row : result.rows) {
      data.marks.push_back({row.parameter, row.muStar, row.sigma});
    }
  }
  return data;
}

PlotSize defaultSize(const PlotDataOf& data) {
  const auto cm = [](double width, double height) {
    return PlotSize{static_cast<int>(std::lround(width * kPixelsPerCm)),
                    static_cast<int>(std::lround(height * kPixelsPerCm))};
  };
  if (std::holds_alternative<HeatmapData>(data)) return cm(kColumnWidthCm, kHeatmapHeightCm);
  if (const auto* series = std::get_if<SeriesData>(&data)) {
    return seriesDefaultSize(static_cast<int>(series->panels.size()));
  }
  if (std::holds_alternative<SensitivityData>(data)) {
    return cm(kColumnWidthCm, kSensitivityHeightCm);
  }
  return cm(kSimplexSizeCm, kSimplexSizeCm * 0.95);
}

void draw(Canvas& canvas, const PlotDataOf& data) {
  if (const auto* heatmap = std::get_if<HeatmapData>(&data)) drawHeatmap(canvas, *heatmap);
  if (const auto* series = std::get_if<SeriesData>(&data)) drawSeries(canvas, *series);
  if (const auto* simplex = std::get_if<SimplexData>(&data)) drawSimplexPlot(canvas, *simplex);
  if (const auto* indices = std::get_if<SensitivityData>(&data)) drawSensitivity(canvas, *indices);
}

bool writePng(ImageModule& images, const std::string& path, PlotSize size, const PlotDataOf& data) {
  const std::unique_ptr<PngImage> image = images.image(size.width, size.height);
  draw(image->canvas(), data);
  const std::string png = image->png();
  if (png.empty()) return false;
  std::ofstream out(path, std::ios::binary);
  out << png;
  out.close();
  return !out.fail();
}

bool writeSvg(const std::string& path, PlotSize size, const PlotDataOf& data) {
  SvgCanvas canvas(size.width, size.height);
  draw(canvas, data);
  return canvas.save(path);
}

void addOptions(CLI::App& plot, PlotOptions& options) {
  plot.add_option("database", options.database, "the sweep's SQLite file")->required();
  plot.add_option("kind", options.kind, "heatmap, series, simplex or sensitivity")
      ->required()
      ->check(CLI::IsMember({"heatmap", "series", "simplex", "sensitivity"}));
  plot.add_option("-o,--output", options.output,
                  "the picture, .svg or .png; an existing file is replaced")
      ->required();
  plot.add_option("--x", options.x, "heatmap: parameter along x, e.g. migration");
  plot.add_option("--y", options.y, "heatmap: parameter along y, e.g. conformism");
  plot.add_option("--metric", options.metric,
                  "heatmap: the run metric whose mean colours a cell, a column of the runs "
                  "table ('-' may stand for '_')")
      ->capture_default_str();
  plot.add_option("--where", options.where, "keep points with name=value (repeatable)")
      ->take_all()
      ->allow_extra_args(false);
  plot.add_option("--position", options.position,
                  "simplex: each run's final shares or window means")
      ->check(CLI::IsMember({"final", "window-mean"}))
      ->capture_default_str();
  plot.add_option("--width", options.width,
                  "pixels (1200, 1200px) or centimetres (8.5cm) at 300 dpi");
  plot.add_option("--height", options.height, "as --width");
}

PlotDataOf dataOf(const PlotOptions& options, const PlotRequest& request) {
  if (options.kind == "sensitivity") return sensitivityData(options.database, options.metric);
  const SweepDatabase database(options.database);
  if (options.kind == "heatmap") return database.heatmap(request);
  if (options.kind == "series") return database.series(request);
  return database.simplex(request);
}

int run(const PlotOptions& options) {
  if (const int refused = refuseDatabaseAsOutput("-o", options.output, options.database)) {
    return refused;
  }
  try {
    const FileKind kind = fileKind(options.output);
    const PlotRequest request = requestOf(options);
    if (options.kind == "heatmap" && (options.x.empty() || options.y.empty())) {
      throw PlotRequestError("heatmap: --x and --y name the two swept parameters");
    }
    const PlotDataOf data = dataOf(options, request);
    const PlotSize fallback = defaultSize(data);
    const PlotSize size{pixels("--width", options.width, fallback.width),
                        pixels("--height", options.height, fallback.height)};
    // Only a PNG loads the image module, and with it Qt; the other subcommands never do.
    std::unique_ptr<ImageModule> images;
    if (kind == FileKind::Png) {
      std::string error;
      images = loadImageModule(error);
      if (!images) return reportError(kExitFailed, error);
    }
    // Written beside the file it replaces, and put in place whole.
    FileReplacement picture(options.output, "writing");
    if (const int error = picture.create(); error != 0) {
      return reportError(
          kExitFailed, "cannot write " + quotedPath(options.output) + ": " + std::strerror(error));
    }
    const bool written = kind == FileKind::Svg ? writeSvg(picture.path(), size, data)
                                               : writePng(*images, picture.path(), size, data);
    if (!written || picture.commit() != 0) {
      return reportError(kExitFailed, "cannot write " + quotedPath(options.output));
    }
    return 0;
  } catch (const PlotRequestError& error) {
    return reportError(kExitBadInput, error.what());
  } catch (const StoreError& error) {
    return reportError(error);
  } catch (const SweepFileError& error) {
    return reportError(kExitBadInput, error.what());
  } catch (const SensitivityError& error) {
    return reportError(kExitBadInput, error.what());
  }
}

}  // namespace

Subcommand addPlotCommand(CLI::App& app) {
  CLI::App* plot = app.add_subcommand(
      "plot", "draw a heatmap, the strategy series or the simplex of a sweep as SVG or PNG");
  auto options = std::make_shared<PlotOptions>();
  addOptions(*plot, *options);
  return {plot, [options] { return run(*options); }};
}

}  // namespace quillmere
