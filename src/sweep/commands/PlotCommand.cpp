// The plot subcommand: options, the request to the database, a figure per kind of plot,
// the size that holds its layout, drawing and writing.
#include "sweep/commands/PlotCommand.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>

#include "charts/canvas/SvgCanvas.h"
#include "charts/canvas/TextMeasure.h"
#include "charts/plots/LinePlot.h"
#include "charts/plots/PlotAxis.h"
#include "charts/plots/PlotFigure.h"
#include "charts/plots/SensitivityPlot.h"
#include "images/ImageModule.h"
#include "program/FileReplacement.h"
#include "run/ParameterTable.h"
#include "run/ShownValue.h"
#include "sweep/plan/SweepFile.h"
#include "sweep/report/PlotData.h"
#include "sweep/report/SensitivityAnalysis.h"
#include "sweep/store/StoreError.h"

namespace quillmere {

namespace {

// Turns a sweep database into an SVG or PNG picture. The parser fills one PlotOptions; run()
// checks it, builds a PlotRequest, and lets the matching row of kPlotKinds turn the stored results
// into a PlotFigure. sizeFor() then settles the pixels, and svgOf() or pngOf() gives the bytes
// that FileReplacement puts in place. Helpers refuse bad input by throwing RequestError, which
// run() turns into kExitBadInput, so a check can sit at any depth below it. Sizes, range and
// threshold stay text here, and empty text counts as not given.
struct PlotOptions {
  std::string database;
  std::string kind;
  std::string output;
  std::string x;
  std::string y;
  std::string metric = "punisher-share-mean";
  std::vector<std::string> where;  // name=value or name=value,value
  std::string position = "final";  // simplex: final or window-mean
  std::string colour;
  std::string facet;
  std::string show = "mean";      // series: mean, runs or quantiles
  std::string interval = "bars";  // line: bars or band
  std::string above;              // line: a threshold
  bool runs = false;              // line
  std::string range;              // heatmap, line: LO:HI
  bool annotate = false;          // heatmap
  std::string width;              // pixels, or centimetres with "cm"
  std::string height;
};

// What every kind's figure is made from.
struct PlotInput {
  // References only: run() builds this for a single call, and its own locals must outlive that
  // call.
  const SweepDatabase& database;
  const PlotRequest& request;
  const PlotOptions& options;
  const TextMeasure& measure;
};

// The parser cannot mark --x and --y as required, because other kinds do without them, so the
// check is made here before the database is queried.
PlotFigure heatmapOf(const PlotInput& in) {
  if (in.options.x.empty() || in.options.y.empty()) {
    throw RequestError("heatmap: --x and --y name the two swept parameters");
  }
  HeatmapData data = in.database.heatmap(in.request);
  data.annotate = in.options.annotate;
  return heatmapFigure(std::move(data), in.measure);
}

// Needs --x alone. The parser admits only "bars" and "band", so whatever is not "band" means bars.
PlotFigure lineOf(const PlotInput& in) {
  if (in.options.x.empty()) throw RequestError("line: --x names the swept parameter along x");
  LineData data = in.database.line(in.request);
  data.intervals = in.options.interval == "band" ? IntervalShow::Band : IntervalShow::Bars;
  return lineFigure(std::move(data), in.measure);
}

PlotFigure seriesOf(const PlotInput& in) {
  return seriesFigure(in.database.series(in.request), in.measure);
}

PlotFigure simplexOf(const PlotInput& in) {
  return simplexFigure(in.database.simplex(in.request), in.measure);
}

// The indices as `sensitivity` computes them, with its bootstrap's default settings.
PlotFigure sensitivityOf(const PlotInput& in) {
  const RunMetric* metric = findMetric(in.options.metric);
  if (!metric) throw RequestError("--metric: " + unknownMetric(in.options.metric));
  // The analysis reads through a store of its own, opened for reading, rather than through
  // in.database.
  ResultStore store = ResultStore::openForReading(in.options.database);
  // The plan comes from the sweep file's text kept in the store, so the original file need not
  // exist any more. The database path is passed along as the name of the source.
  const SweepPlan plan = parseSweepFile(store.status().sweepFile, in.options.database);
  constexpr std::size_t kResamples = 1000;
  const Sensitivity result = analyseSensitivity(store, plan, *metric, kResamples, 1);
  // The three empty lists are filled by method: Sobol fills the bars, the other branch the marks.
  SensitivityData data{metricWords(*metric), {}, {}, {}};
  if (result.method == SamplingDesign::Method::Sobol) {
    data.caption = "N = " + std::to_string(result.samples) +
                   "; bars: estimates, whiskers: 95 % bootstrap intervals";
    // A missing interval draws no whisker, and the caption says why.
    const double none = std::numeric_limits<double>::quiet_NaN();
    // One row lacking either of its two intervals is enough to add the note to the caption, which
    // is added once, after the loop.
    bool missing = false;
    for (const SensitivityRow& row : result.rows) {
      const BootstrapInterval s1 = row.s1Interval.value_or(BootstrapInterval{none, none});
      const BootstrapInterval st = row.stInterval.value_or(BootstrapInterval{none, none});
      missing = missing || !row.s1Interval || !row.stInterval;
      // The last field singles out the row of the seed factor, which is not a swept parameter like
      // the others.
      data.bars.push_back({row.parameter, row.s1, s1.lower, s1.upper, row.st, st.lower, st.upper,
                           row.parameter == kSeedFactorName});
    }
    if (missing) data.caption += " (none where a resample had no variance)";
  } else {
    data.caption = std::to_string(result.samples) +
                   " trajectories, per unit of range; whiskers: 95 % intervals";
    // As with the bars, NaN at both ends stands for a missing interval, while the mark itself
    // keeps its muStar and sigma.
    const double none = std::numeric_limits<double>::quiet_NaN();
    for (const SensitivityRow& row : result.rows) {
      const BootstrapInterval muStar = row.muStarInterval.value_or(BootstrapInterval{none, none});
      data.marks.push_back({row.parameter, row.muStar, row.sigma, muStar.lower, muStar.upper});
    }
    // Set only when the analysis gives a floor; otherwise the figure's data keeps its initial
    // state.
    if (result.noiseFloor) data.noiseFloor = *result.noiseFloor;
  }
  return sensitivityFigure(std::move(data), in.measure);
}

// The kinds of plot: a new one is a row here and its function above.
struct PlotKind {
  const char* name;
  PlotFigure (*figure)(const PlotInput&);
};

// This table feeds the parser's list of accepted kinds, the help text and the dispatch in run(),
// so one new row reaches all three. The names are also spelled out in addOptions(), where each
// restricted option lists its kinds; a new kind must be added there to accept them.
constexpr PlotKind kPlotKinds[] = {{"heatmap", heatmapOf},
                                   {"line", lineOf},
                                   {"series", seriesOf},
                                   {"simplex", simplexOf},
                                   {"sensitivity", sensitivityOf}};

// The parser has already held the name to kindNames(), so getting to the throw is a programming
// error. It is a logic_error, which run() does not catch as bad input.
const PlotKind& kindNamed(const std::string& name) {
  for (const PlotKind& kind : kPlotKinds) {
    if (name == kind.name) return kind;
  }
  throw std::logic_error("no plot kind " + name);
}

std::vector<std::string> kindNames() {
  std::vector<std::string> names;
  for (const PlotKind& kind : kPlotKinds) names.emplace_back(kind.name);
  return names;
}

enum class FileKind { Svg, Png };

// The match is exact and case-sensitive: "a.svg" passes, "a.SVG" and a name without an ending are
// refused. run() calls this before it opens the database, so a wrong ending costs no query.
FileKind fileKind(const std::string& path) {
  const std::string ending = std::filesystem::path(path).extension().string();
  if (ending == ".svg") return FileKind::Svg;
  if (ending == ".png") return FileKind::Png;
  throw RequestError("-o: '" + path + "' must end in .svg or .png");
}

// A number and what follows it; nothing when the text does not start with a finite one.
// A decimal number (no hex, no leading space or '+') at the start of the text.
std::optional<double> leadingNumber(const std::string& text, std::size_t& used) {
  double value = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  // Set on failure too, so callers must test the returned value before they use the count. For
  // "8.5cm" it is 3, which leaves "cm" as the unit.
  used = static_cast<std::size_t>(end - text.data());
  // from_chars also accepts "inf" and "nan", which is why finiteness is tested apart from the
  // error code.
  if (error != std::errc() || !std::isfinite(value)) return std::nullopt;
  return value;
}

struct AskedLength {
  int pixels;
  bool inCm;
};

// "1200" or "1200px" in pixels, "8.5cm" in centimetres at the plots' 300 dots per inch.
std::optional<AskedLength> askedLength(const std::string& option, const std::string& text) {
  if (text.empty()) return std::nullopt;
  std::size_t used = 0;
  const std::optional<double> value = leadingNumber(text, used);
  const std::string unit = value ? text.substr(used) : "";
  // Stays -1, and so falls below the range check, for text without a number, an unknown unit or a
  // fraction of a pixel such as "1200.5".
  double result = -1;
  // Pixels are whole.
  if (value && (unit.empty() || unit == "px") && *value == std::floor(*value)) result = *value;
  // At 300 dots per inch 8.5 cm is 8.5 × 300 / 2.54 = 1003.9, rounded to 1004 pixels below. A
  // centimetre value may be fractional; only pixels must be whole.
  if (value && unit == "cm") result = *value * kPixelsPerCm;
  // Checked before the conversion to int, so a huge number, or a product that overflowed to
  // infinity, is refused and never reaches lround().
  if (!(result >= 100 && result <= kMaxPlotPixels)) {
    throw RequestError(option + ": '" + text +
                       "' is not a size of 100 to 20000 pixels (e.g. 1200, 1200px or 8.5cm)");
  }
  return AskedLength{static_cast<int>(std::lround(result)), unit == "cm"};
}

std::optional<ValueRange> rangeOf(const std::string& text) {
  if (text.empty()) return std::nullopt;
  const std::size_t colon = text.find(':');
  std::size_t used = 0;
  // Without a colon there is no low end, which makes lowWhole false and high empty, so one test
  // below refuses each malformed form.
  const std::optional<double> low =
      colon == std::string::npos ? std::nullopt : leadingNumber(text.substr(0, colon), used);
  // The number must reach right up to the colon, so "0x:1" is refused. Since high is only read
  // when this holds, *low is valid wherever high is.
  const bool lowWhole = low && used == colon;
  const std::optional<double> high =
      lowWhole ? leadingNumber(text.substr(colon + 1), used) : std::nullopt;
  // For "0:0.5" the colon is at 1, and the high end must use 5 - 1 - 1 = 3 characters. Equal ends
  // fail as well, since low must be strictly below high.
  if (!high || used != text.size() - colon - 1 || !(*low < *high)) {
    throw RequestError("--range: '" + text + "' is not LO:HI with LO below HI, e.g. 0:0.5");
  }
  const ValueRange range{*low, *high};
  // The line plot's y axis reaches a little beyond the range; its span must stay a number.
  const ValueRange shown = shownRange(range);
  // Two finite ends can still have an infinite span: -1e308:1e308 is 2e308 wide, more than a
  // double holds.
  if (!std::isfinite(shown.high - shown.low)) {
    throw RequestError("--range: '" + text + "' is too wide to draw: its span is beyond the " +
                       "largest number");
  }
  if (const std::optional<std::string> label = repeatedLabel(range)) {
    throw RequestError("--range: '" + text + "' is too narrow: two of its ticks would both read " +
                       *label);
  }
  return range;
}

// Empty text gives no threshold, which differs from "0", a threshold like any other. Trailing
// characters, as in "0.5x", are refused.
std::optional<double> thresholdOf(const std::string& text) {
  if (text.empty()) return std::nullopt;
  std::size_t used = 0;
  const std::optional<double> value = leadingNumber(text, used);
  if (!value || used != text.size()) {
    throw RequestError("--above: '" + text + "' is not a number");
  }
  return value;
}

// The parser limits the text to three words, so the last return stands for "mean".
SeriesShow showOf(const std::string& text) {
  if (text == "runs") return SeriesShow::Runs;
  if (text == "quantiles") return SeriesShow::Quantiles;
  return SeriesShow::Mean;
}

PlotRequest requestOf(const PlotOptions& options) {
  // The initialiser fills the request's leading fields by position, so reordering them in
  // PlotRequest would silently mix up these strings. The rest are set by name.
  PlotRequest request{options.x, options.y, options.metric, options.where,
                      options.position == "window-mean"};
  request.colour = options.colour;
  request.facet = options.facet;
  request.show = showOf(options.show);
  // This and the range below can throw; run() builds the request before it opens the database, so
  // malformed text is reported first.
  request.above = thresholdOf(options.above);
  request.runs = options.runs;
  request.range = rangeOf(options.range);
  return request;
}

// The inverse of askedLength()'s conversion, to one decimal: 1004 pixels read "8.5".
std::string centimetres(int pixels) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", pixels / kPixelsPerCm);
  return text;
}

// "--width 8.5cm --height 300": the options given, as given.
std::string givenSize(const PlotOptions& options) {
  std::string given;
  if (!options.width.empty()) given += "--width " + options.width;
  if (!options.height.empty())
    given += (given.empty() ? "--height " : " --height ") + options.height;
  return given;
}

// The size asked for, or the figure's own; refused when its layout does not fit it. The
// default size grows to the smallest that fits.
PlotSize sizeFor(const PlotFigure& figure, const PlotOptions& options, const TextMeasure& measure) {
  const std::optional<AskedLength> width = askedLength("--width", options.width);
  const std::optional<AskedLength> height = askedLength("--height", options.height);
  // Each side falls back by itself: --width alone keeps the figure's default height.
  const PlotSize asked{width ? width->pixels : figure.defaultSize.width,
                       height ? height->pixels : figure.defaultSize.height};
  const std::optional<std::string> problem = layoutProblem(figure, asked, measure);
  if (!problem) return asked;
  // With a side given, the search starts from 100 x 100, the least askedLength() accepts, so the
  // refusal can name a size smaller than the default. With neither given it starts from the
  // default, which then only grows.
  const std::optional<PlotSize> smallest =
      smallestFit(figure, (width || height) ? PlotSize{100, 100} : asked, measure);
  if (!smallest) {
    throw RequestError(figure.kind + ": " + *problem + " at any size up to " +
                       std::to_string(kMaxPlotPixels) +
                       " pixels; choose fewer values with --where");
  }
  // Only a size nobody asked for is changed silently; an explicit one is refused with the size
  // that would fit.
  if (!width && !height) return *smallest;
  throw RequestError(givenSize(options) + ": too small for this " + figure.kind + " (" + *problem +
                     "); the smallest size that fits is " + std::to_string(smallest->width) +
                     " x " + std::to_string(smallest->height) + " pixels (" +
                     centimetres(smallest->width) + " x " + centimetres(smallest->height) + " cm)");
}

// One side given in pixels is enough: "--width 8.5cm --height 300" counts as pixels. With no size
// given the answer is false, which makes the SVG physical.
bool inPixels(const PlotOptions& options) {
  const auto pixels = [](const std::string& text) {
    return !text.empty() && text.find("cm") == std::string::npos;
  };
  return pixels(options.width) || pixels(options.height);
}

// The PNG's bytes; empty when the module could not encode it.
std::string pngOf(ImageModule& images, PlotSize size, const PlotFigure& figure) {
  const std::unique_ptr<PngImage> image = images.image(size.width, size.height);
  // Laid out at 300 dpi, and so recorded: a page shows the size asked for.
  image->setPixelsPerCm(kPixelsPerCm);
  figure.draw(image->canvas());
  return image->png();
}

// Sizes in centimetres, or by default, stay physical sizes in the SVG.
std::string svgOf(PlotSize size, const PlotFigure& figure, bool physical) {
  SvgCanvas canvas(size.width, size.height);
  if (physical) canvas.setPixelsPerCm(kPixelsPerCm);
  figure.draw(canvas);
  return canvas.document();
}

// The options that only some kinds take, with those kinds.
struct KindOption {
  // Owned by the CLI app, and asked for its count only after parsing, so the app must still exist
  // when the callback runs.
  CLI::Option* option;
  std::vector<std::string> kinds;
};

void addOptions(CLI::App& plot, PlotOptions& options, std::vector<KindOption>& kindOptions) {
  plot.add_option("database", options.database, "the sweep's SQLite file")->required();
  std::string kinds;
  for (const std::string& name : kindNames()) kinds += (kinds.empty() ? "" : ", ") + name;
  plot.add_option("kind", options.kind, "the kind of plot: " + kinds)
      ->required()
      ->check(CLI::IsMember(kindNames()));
  plot.add_option("-o,--output", options.output,
                  "the picture, .svg or .png; an existing file is replaced")
      ->required()
      ->check(nonEmpty());
  // Records the option with its kinds and hands it back. The parser itself accepts the option for
  // any kind; checkKindOptions() does the refusing later, when the kind is known.
  const auto only = [&](CLI::Option* option, std::vector<std::string> kinds) {
    kindOptions.push_back({option, std::move(kinds)});
    return option;
  };
  only(plot.add_option("--x", options.x,
                       "heatmap, line: the swept parameter along x, e.g. migration"),
       {"heatmap", "line"});
  only(plot.add_option("--y", options.y, "heatmap: the swept parameter along y, e.g. conformism"),
       {"heatmap"});
  only(plot.add_option("--metric", options.metric,
                       "heatmap, line, sensitivity: the run metric, a column of the runs table "
                       "('-' may stand for '_')")
           ->capture_default_str(),
       {"heatmap", "line", "sensitivity"});
  // Each --where takes a single argument and repeats add up, so that a positional argument after
  // it is not swallowed as another filter.
  plot.add_option("--where", options.where,
                  "keep points with name=value, or name=value,value for several (repeatable)")
      ->take_all()
      ->allow_extra_args(false);
  only(plot.add_option("--color,--colour", options.colour,
                       "line: a line per value of this swept parameter; simplex: a colour per "
                       "value"),
       {"line", "simplex"});
  only(plot.add_option("--facet", options.facet,
                       "heatmap, line: a panel per value of this swept parameter, all on one "
                       "scale, e.g. game"),
       {"heatmap", "line"});
  only(plot.add_option("--range", options.range,
                       "heatmap, line: the scale from LO to HI, e.g. 0:0.5 (shares and "
                       "proportions: 0:1 by default)"),
       {"heatmap", "line"});
  only(plot.add_flag("--annotate", options.annotate, "heatmap: each cell shows its mean and n"),
       {"heatmap"});
  only(plot.add_option("--interval", options.interval,
                       "line: the 95 % intervals as error bars or as a band")
           ->check(CLI::IsMember({"bars", "band"}))
           ->capture_default_str(),
       {"line"});
  only(plot.add_option("--above", options.above,
                       "line: the proportion of runs whose metric exceeds this value, with "
                       "Wilson intervals"),
       {"line"});
  only(plot.add_flag("--runs", options.runs, "line: every run's value as a faint dot"), {"line"});
  only(plot.add_option("--show", options.show,
                       "series: the mean with its 95 % band, every run as a line, or the median "
                       "with 25-75 % and 5-95 % bands")
           ->check(CLI::IsMember({"mean", "runs", "quantiles"}))
           ->capture_default_str(),
       {"series"});
  only(plot.add_option("--position", options.position,
                       "simplex: each run's final shares or window means")
           ->check(CLI::IsMember({"final", "window-mean"}))
           ->capture_default_str(),
       {"simplex"});
  plot.add_option("--width", options.width,
                  "pixels (1200, 1200px) or centimetres (8.5cm) at 300 dpi; too small a size "
                  "for the layout is refused with the smallest that fits")
      ->check(nonEmpty());
  plot.add_option("--height", options.height, "as --width")->check(nonEmpty());
}

void checkKindOptions(const std::string& kind, const std::vector<KindOption>& kindOptions) {
  for (const KindOption& k : kindOptions) {
    // Counts what was typed, not what the variable holds, so the defaults of --metric, --interval,
    // --show and --position do not trip the check for other kinds.
    if (k.option->count() == 0) continue;
    if (std::find(k.kinds.begin(), k.kinds.end(), kind) == k.kinds.end()) {
      // "--annotate" with a line plot gives "--annotate: not an option of a line plot".
      throw RequestError(k.option->get_name() + ": not an option of a " + kind + " plot");
    }
  }
}

int run(const PlotOptions& options, const std::vector<KindOption>& kindOptions) {
  // Comes before everything else, since the picture replaces the file at the output path, and that
  // must not be the sweep's own results.
  if (const int refused = refuseDatabaseAsOutput("-o", options.output, options.database)) {
    return refused;
  }
  try {
    // From here to the request only the command line is examined, so its mistakes are reported
    // without opening the database.
    checkKindOptions(options.kind, kindOptions);
    const FileKind kind = fileKind(options.output);
    const PlotRequest request = requestOf(options);
    const SweepDatabase database(options.database);
    const TextMeasure measure;
    const PlotFigure figure = kindNamed(options.kind).figure({database, request, options, measure});
    // Settled before the image module is loaded or the output touched, so a size that does not fit
    // leaves no file behind.
    const PlotSize size = sizeFor(figure, options, measure);
    // Only a PNG loads the image module, and with it Qt; the other subcommands never do.
    std::unique_ptr<ImageModule> images;
    if (kind == FileKind::Png) {
      std::string error;
      images = loadImageModule(error);
      if (!images) return reportError(kExitFailed, error);
    }
    // Written beside the file it replaces, and put in place whole.
    FileReplacement picture(options.output, "writing");
    // An output that cannot be created is reported before any drawing is done.
    if (const int error = picture.create(); error != 0) {
      return reportError(
          kExitFailed, "cannot write " + quotedPath(options.output) + ": " + std::strerror(error));
    }
    // For an SVG images is null; pngOf() may dereference it only because this test matches the one
    // that loaded the module.
    const std::string bytes = kind == FileKind::Svg ? svgOf(size, figure, !inPixels(options))
                                                    : pngOf(*images, size, figure);
    // Returns before commit(), so an empty picture does not take the place of an existing file.
    if (bytes.empty()) {
      return reportError(kExitFailed, "cannot write " + quotedPath(options.output) +
                                          ": the image module could not encode the PNG");
    }
    int error = picture.write(bytes);
    // Commits only after a complete write; the first error of the two is the one reported.
    if (error == 0) error = picture.commit();
    if (error != 0) {
      return reportError(
          kExitFailed, "cannot write " + quotedPath(options.output) + ": " + std::strerror(error));
    }
    return 0;
  } catch (const RequestError& error) {
    return reportError(kExitBadInput, error.what());
  } catch (const StoreError& error) {
    // A store error chooses its own exit code through this overload, while the other exceptions
    // caught here all count as bad input.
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
      "plot",
      "draw a heatmap, a metric against a parameter (line), the strategy series, the simplex "
      "or the sensitivity indices of a sweep as SVG or PNG");
  // Both objects are shared with the callback because the parser fills the options, and the check
  // reads the recorded list, after this function has returned.
  auto options = std::make_shared<PlotOptions>();
  auto kindOptions = std::make_shared<std::vector<KindOption>>();
  addOptions(*plot, *options, *kindOptions);
  return {plot, [options, kindOptions] { return run(*options, *kindOptions); }};
}

}  // namespace quillmere
