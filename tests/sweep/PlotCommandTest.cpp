// The plot subcommand end to end in process: files written as SVG or PNG, their contents,
// known marks at known pixels, text drawn where it was measured, sizes the layout cannot
// hold, and one error line with status 2 and no file for a bad request.
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QXmlStreamReader>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "SweepFixture.h"
#include "charts/canvas/TextMeasure.h"
#include "charts/plots/HeatmapPlot.h"
#include "charts/plots/LinePlot.h"
#include "charts/plots/PlotStyle.h"
#include "images/ImageModule.h"
#include "support/SqliteFile.h"
#include "support/TempFolder.h"
#include "sweep/commands/PlotCommand.h"
#include "sweep/report/PlotData.h"

namespace quillmere {
namespace {

namespace fs = std::filesystem;

// Drives the plot subcommand with argument lists and judges it by its exit status, its error text
// and the file it leaves behind. The fixture writes a small sweep database before each of its
// tests, and plot() runs a command line against it while standard error is captured. SVG output is
// read back as text and counted by element, PNG output is opened as an image and probed at single
// pixels. To know where to probe, tests compute the layout again from the same data, size and text
// measure the command is expected to use.
struct Outcome {
  int status;
  std::string errors;
};

// As the program's main does: parse, then run the subcommand.
Outcome plot(std::vector<std::string> arguments) {
  CLI::App app;
  const Subcommand command = addPlotCommand(app);
  arguments.insert(arguments.begin(), "plot");
  // CLI11 takes a vector of arguments in reverse order and consumes it from the back. {db,
  // "simplex"} therefore goes in as {"simplex", db, "plot"}, and the subcommand's name is read
  // first.
  std::reverse(arguments.begin(), arguments.end());
  ::testing::internal::CaptureStderr();
  int status = 0;
  try {
    app.parse(arguments);
    status = command.run();
  } catch (const CLI::ParseError& error) {
    // Errors found while parsing take the same form and status as those the subcommand reports, so
    // tests need not tell the two apart.
    status = reportError(kExitBadInput, error.what());
  }
  // This also ends the capture begun above, which has to happen before the next call can start its
  // own.
  return {status, ::testing::internal::GetCapturedStderr()};
}

std::string read(const fs::path& path) {
  // Binary mode keeps the bytes as written. A file that cannot be opened yields an empty string,
  // which then fails the caller's search or parse.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Element name -> count, and every text's content; fails on malformed XML.
struct Svg {
  // Tests look counts up with at(), which throws for an element that never occurred, so a missing
  // kind fails the test instead of reading as zero.
  std::map<std::string, int> elements;
  std::vector<std::string> texts;
};

Svg parse(const std::string& document) {
  Svg svg;
  QXmlStreamReader xml(QByteArray::fromStdString(document));
  // The end is also reached on a parse error, so a broken document leaves the loop and is reported
  // by the check after it.
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const std::string name = xml.name().toString().toStdString();
    ++svg.elements[name];
    // Reading the content moves the reader past the closing tag. A child element inside a text
    // would be an error here, so texts have to be plain.
    if (name == "text") svg.texts.push_back(xml.readElementText().toStdString());
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  return svg;
}

bool contains(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

class PlotCommandTest : public ::testing::Test {
 protected:
  // Two migration rates, three conformism levels and two replicates make 12 runs. Runs 9, 10 and
  // 11 do not count as finished: that leaves one run at migration 0.1 with conformism 2, none at
  // 0.1 with conformism 3, and nine in all. The counts expected below rest on these numbers.
  void SetUp() override { testing::writeSweep(database, {{0, 0.1}, {1, 2, 3}, 2, {9, 10}, {11}}); }

  std::string out(const char* name) const { return (dir / name).string(); }

  // Declared first because dir is initialised from it and database from dir; members are
  // initialised in the order of declaration.
  const test::TempFolder folder;
  const fs::path dir = folder.path();
  const std::string database = (dir / "results.sqlite").string();
};

TEST_F(PlotCommandTest, HeatmapSvgHoldsCellsColourBarAxesAndCaptionAsText) {
  const std::string file = out("fig.svg");
  const Outcome outcome = plot({database, "heatmap", "--x", "migration", "--y", "conformism",
                                "--metric", "punisher-share-mean", "-o", file});
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  EXPECT_EQ(outcome.errors, "");
  const Svg svg = parse(read(file));
  // Six cells (one missing, crossed by two lines) and 64 steps of the colour bar.
  EXPECT_EQ(svg.elements.at("polygon"), 6 + 64);
  // The numbers are the tick labels of both axes and the ends of the colour bar. The caption's n =
  // 1 to 2 comes from the point that lost one of its two runs.
  for (const char* text :
       {"migration rate", "level of conformism (beta)", "0", "0.1", "1", "2", "3", "0.00", "1.00",
        "cells: mean over runs (n = 1 to 2); crossed cells: no runs",
        "mean Punisher share over the window"}) {
    EXPECT_TRUE(contains(svg.texts, text)) << text;
  }
  // A journal column at 300 dots per inch: 8.5 cm by 7 cm, in the font it was measured in.
  const std::string document = read(file);
  // 8.5 / 2.54 * 300 is 1003.9, rounded to 1004, and 7 / 2.54 * 300 is 826.8, rounded to 827. The
  // physical size stays in the attributes while the drawing uses the pixels.
  EXPECT_NE(document.find(R"(width="8.5cm" height="7cm" viewBox="0 0 1004 827")"),
            std::string::npos);
  EXPECT_NE(document.find(R"(font-family="Nimbus Sans, Helvetica, Arial, sans-serif")"),
            std::string::npos);
}

// A side that is not given keeps its default of 8.5 cm or 7 cm, so the last two cases mix a given
// side with a default one. At 300 dots per inch 10 cm becomes 1181 pixels and 8 cm becomes 945.
TEST_F(PlotCommandTest, SizesInPixelsStayPixelsAndSizesInCentimetresBecomePhysical) {
  const struct {
    std::vector<std::string> size;
    const char* svgSize;
  } cases[] = {
      {{"--width", "1200", "--height", "900px"},
       R"(width="1200" height="900" viewBox="0 0 1200 900")"},
      {{"--width", "10cm"}, R"(width="10cm" height="7cm" viewBox="0 0 1181 827")"},
      {{"--height", "8cm"}, R"(width="8.5cm" height="8cm" viewBox="0 0 1004 945")"},
  };
  for (const auto& c : cases) {
    // The cases share one file name, so each plot has to replace the file of the case before it.
    std::vector<std::string> arguments{database, "heatmap",    "--x", "migration",
                                       "--y",    "conformism", "-o",  out("size.svg")};
    arguments.insert(arguments.end(), c.size.begin(), c.size.end());
    ASSERT_EQ(plot(arguments).status, 0) << c.svgSize;
    EXPECT_NE(read(out("size.svg")).find(c.svgSize), std::string::npos) << c.svgSize;
  }
}

TEST_F(PlotCommandTest, HeatmapPngHasTheSizeAskedForAndCellsInTheirViridisColour) {
  const std::string file = out("fig.png");
  ASSERT_EQ(plot({database, "heatmap", "--x", "migration", "--y", "conformism", "-o", file,
                  "--width", "10cm", "--height", "900px"})
                .status,
            0);
  // Width and height may use different units: 10 cm turns into 1181 pixels while 900px is taken as
  // it is.
  const QImage image(QString::fromStdString(file));
  ASSERT_EQ(image.size(), QSize(1181, 900));
  // 300 dpi recorded, so that 1181 pixels are the 10 cm asked for on a page.
  EXPECT_EQ(image.dotsPerMeterX(), 11811);
  // 300 dots per inch divided by 0.0254 metres per inch is 11811 dots per metre.
  EXPECT_EQ(image.dotsPerMeterY(), 11811);
  // The lowest cell, 0.01 on the share's scale from 0 to 1, at its centre.
  const HeatmapData data =
      SweepDatabase(database).heatmap({"migration", "conformism", "punisher-share-mean", {}});
  const TextMeasure measure;
  // The positions probed below hold only if this layout equals the one the command drew, so data,
  // metric and size must match the command line above.
  const HeatmapLayout layout = heatmapLayout(data, {1181, 900}, measure);
  EXPECT_EQ(layout.scale.low, 0);
  EXPECT_EQ(layout.scale.high, 1);
  const Box cell = heatmapCellBox(layout, data, 0, 0, 0);
  const Rgb expected = viridis(0.01);
  EXPECT_EQ(image.pixel(static_cast<int>((cell.x1 + cell.x2) / 2),
                        static_cast<int>((cell.y1 + cell.y2) / 2)),
            qRgb(expected.red, expected.green, expected.blue));
  // Indices 1 and 2 pick migration 0.1 and conformism 3, the point with no finished run. Two lines
  // cross such a cell, so the probe sits off its centre, at a spot where the fill shows.
  const Box missing = heatmapCellBox(layout, data, 0, 1, 2);
  EXPECT_EQ(image.pixel(static_cast<int>(missing.x1 + 5), static_cast<int>(missing.y1 + 30)),
            qRgb(kMissingColour.red, kMissingColour.green, kMissingColour.blue));
  // The colour bar's top step, the last of 64, is yellow.
  const Rgb top = viridis(63.5 / 64);
  // A step takes the colour of its middle, so the last of 64 lies at 63.5 / 64, about 0.992, and
  // not at 1. Three pixels below the bar's upper edge is still inside that step.
  EXPECT_EQ(image.pixel(static_cast<int>((layout.colourBar.x1 + layout.colourBar.x2) / 2),
                        static_cast<int>(layout.colourBar.y1 + 3)),
            qRgb(top.red, top.green, top.blue));
}

TEST_F(PlotCommandTest, LinePngMarksEachMeanInItsColourAtItsValue) {
  const std::string file = out("line.png");
  ASSERT_EQ(plot({database, "line", "--x", "migration", "--color", "conformism", "--metric",
                  "punisher-share-mean", "-o", file})
                .status,
            0);
  const QImage image(QString::fromStdString(file));
  // No metric default is relied on here: the request repeats the command's metric and colour
  // parameter, since both shape the layout.
  const LineData data = SweepDatabase(database).line(
      {"migration", "", "punisher-share-mean", {}, false, "conformism"});
  const TextMeasure measure;
  const LineLayout layout = lineLayout(data, {image.width(), image.height()}, measure);
  // Conformism 2's mean of 0.4 at migration 0.1: one run, no bar over the mark.
  const Point at = linePoint(layout, data, layout.frames[0], 1, 0.1, 0.4);
  // Conformism 2 is the second of three levels, hence index 1 here and in the call that places the
  // point.
  const Rgb colour = categoryColour(1, 3, true);
  EXPECT_EQ(image.pixel(static_cast<int>(at.x), static_cast<int>(at.y)),
            qRgb(colour.red, colour.green, colour.blue));
  // Nothing is drawn in the frame's empty top corner.
  const Box& frame = layout.frames[0];
  // Ten pixels in from both edges keeps the probe clear of the frame's own line.
  EXPECT_EQ(image.pixel(static_cast<int>(frame.x2 - 10), static_cast<int>(frame.y1 + 10)),
            qRgb(255, 255, 255));
}

// Marks and run dots are both circles, so they are counted together; the total of 14 leaves no
// room for circles in the legend.
TEST_F(PlotCommandTest, LineSvgHoldsAMarkPerValueADotPerRunAndItsLegend) {
  ASSERT_EQ(plot({database, "line", "--x", "migration", "--color", "conformism", "--runs", "-o",
                  out("line.svg")})
                .status,
            0);
  const Svg line = parse(read(out("line.svg")));
  // Means at five of six points (one has no finished run) and the nine finished runs.
  EXPECT_EQ(line.elements.at("circle"), 5 + 9);
  // The y axis's title may wrap beside the panel; the title across the top does not.
  for (const char* text :
       {"level of conformism (beta):", "1", "2", "3", "migration rate",
        "mean Punisher share over the window against migration rate", "0.00", "1.00"}) {
    // No metric was given, so the title also shows that the mean Punisher share is the default.
    EXPECT_TRUE(contains(line.texts, text)) << text;
  }
}

TEST(PlotText, ThePngDrawsTextWithTheAdvancesItWasMeasuredWith) {
  std::string error;
  const std::unique_ptr<ImageModule> images = loadImageModule(error);
  // Without the module there is nothing to draw with, so the test stops here and prints the
  // loader's message.
  ASSERT_TRUE(images) << error;
  const TextMeasure measure;
  const std::string text = "punisher-share-mean against migration, game=punishment (n = 20)";
  const double size = kLabelSize;
  const double width = measure.width(text, size);
  // The same text from its start and to its measured end, one above the other.
  const std::unique_ptr<PngImage> image = images->image(static_cast<int>(width) + 100, 200);
  // The two lines sit 100 rows apart, each within its own half of the 200 rows, so their ink can
  // be measured separately. The extra 100 columns leave a margin of 50 on either side.
  image->canvas().text({50, 60}, text, {size});
  image->canvas().text({50 + width, 160}, text, {size, TextAnchor::End});
  const QImage picture = QImage::fromData(QByteArray::fromStdString(image->png()), "PNG");
  ASSERT_FALSE(picture.isNull());
  const auto inkColumns = [&](int top, int bottom) {
    // Both start out of range, so a half without ink returns -1 as its last column and fails the
    // final check.
    int first = picture.width();
    int last = -1;
    for (int y = top; y < bottom; ++y) {
      for (int x = 0; x < picture.width(); ++x) {
        // Only pixels darker than mid-grey count as ink; the faint edges left by smoothing would
        // otherwise widen the range.
        if (qGray(picture.pixel(x, y)) > 128) continue;
        first = std::min(first, x);
        last = std::max(last, x);
      }
    }
    return std::pair{first, last};
  };
  const auto [startFirst, startLast] = inkColumns(0, 100);
  const auto [endFirst, endLast] = inkColumns(100, 200);
  // Qt's advance equals the font file's: the two lines cover the same columns, and the
  // ink stays within the measured width.
  EXPECT_LE(std::abs(startFirst - endFirst), 1);
  // One column of slack allows for rounding, because the measured width, and so the second line's
  // anchor, need not be a whole number of pixels.
  EXPECT_LE(std::abs(startLast - endLast), 1);
  EXPECT_GE(startFirst, 50);
  EXPECT_LE(startLast, 50 + width);
  // The upper bound alone would accept a measure that is far too wide. The last glyph's ink must
  // also come within a fifth of the font size of the measured end.
  EXPECT_GT(startLast, 50 + width - size * 0.2);
}

TEST_F(PlotCommandTest, SeriesAndSimplexDrawTheirPanelsAndPoints) {
  // Fixing migration at 0 leaves one panel for each of the three conformism levels, with both
  // replicates finished in all of them. The document is kept as the baseline for the plot of
  // single runs.
  ASSERT_EQ(plot({database, "series", "--where", "migration=0", "-o", out("series.svg")}).status,
            0);
  const Svg series = parse(read(out("series.svg")));
  // A band per strategy and panel, the record window per panel and in the legend.
  EXPECT_EQ(series.elements.at("polygon"), 3 * 3 + 3 + 1);
  for (const char* text :
       {"Grabber", "Sharer", "Punisher", "record window", "generation", "share",
        "conformism=1 (n = 2)", "conformism=3 (n = 2)", "Strategy shares, mean over replicates"}) {
    EXPECT_TRUE(contains(series.texts, text)) << text;
  }

  // Comparing with the first plot cancels the polylines that both have in common. Nine mean lines
  // go and 18 run lines come, so the count must rise by nine.
  ASSERT_EQ(
      plot({database, "series", "--where", "migration=0", "--show", "runs", "-o", out("runs.svg")})
          .status,
      0);
  // The three shares of each of the six runs in place of three mean lines per panel.
  EXPECT_EQ(parse(read(out("runs.svg"))).elements.at("polyline"),
            series.elements.at("polyline") - 3 * 3 + 3 * 6);

  // Without a filter all nine finished runs appear, each as one point; the unfinished three add
  // none.
  ASSERT_EQ(plot({database, "simplex", "--position", "window-mean", "--color", "conformism", "-o",
                  out("simplex.svg")})
                .status,
            0);
  const Svg simplex = parse(read(out("simplex.svg")));
  EXPECT_EQ(simplex.elements.at("circle"), 9 + 3);  // and the legend's three
  for (const char* text : {"Grabber", "Sharer", "Punisher", "level of conformism (beta):", "1", "2",
                           "3", "Window-mean strategy shares of each run"}) {
    EXPECT_TRUE(contains(simplex.texts, text)) << text;
  }
}

TEST_F(PlotCommandTest, ASizeTooSmallForTheLayoutIsRefusedWithTheSmallestThatFits) {
  const std::vector<std::string> heatmap{database,     "heatmap",    "--x", "migration",     "--y",
                                         "conformism", "--annotate", "-o",  out("small.png")};
  // A copy, so that the list without a size can be used again for the accepted attempt.
  std::vector<std::string> small = heatmap;
  small.insert(small.end(), {"--width", "500", "--height", "300"});
  const Outcome outcome = plot(small);
  EXPECT_EQ(outcome.status, 2);
  EXPECT_FALSE(fs::exists(out("small.png")));
  const std::string prefix = "error: --width 500 --height 300: too small for this heatmap (";
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  ASSERT_EQ(outcome.errors.rfind(prefix, 0), 0u) << outcome.errors;
  EXPECT_EQ(std::count(outcome.errors.begin(), outcome.errors.end(), '\n'), 1);
  const std::string fits = "the smallest size that fits is ";
  const std::size_t at = outcome.errors.find(fits);
  ASSERT_NE(at, std::string::npos) << outcome.errors;
  int width = 0;
  int height = 0;
  // The size is taken from the message instead of being written here, so the test still holds when
  // fonts or margins change the layout.
  ASSERT_EQ(std::sscanf(outcome.errors.c_str() + at + fits.size(), "%d x %d", &width, &height), 2);

  // That size is accepted, a pixel less in height is not.
  std::vector<std::string> smallest = heatmap;
  smallest.insert(smallest.end(),
                  {"--width", std::to_string(width), "--height", std::to_string(height)});
  EXPECT_EQ(plot(smallest).status, 0);
  EXPECT_EQ(QImage(QString::fromStdString(out("small.png"))).size(), QSize(width, height));
  // The height was appended last, so back() is its value; the order of the appended options
  // matters here.
  smallest.back() = std::to_string(height - 1);
  // The accepted attempt left this file behind. Unless it is removed, the check that the refused
  // one wrote nothing would fail.
  fs::remove(out("small.png"));
  EXPECT_EQ(plot(smallest).status, 2);
  EXPECT_FALSE(fs::exists(out("small.png")));
}

// Some ranges are refused for what they would do to the axis. From -1e308 to 1e308 the span is
// 2e308, more than a double can hold. 0.3 and 0.30000000000000004 first differ in the 17th
// decimal, but tick labels stop at 12, so two ticks would read alike.
TEST_F(PlotCommandTest, BadRequestsPrintOneLineExitTwoAndWriteNothing) {
  const struct {
    std::vector<std::string> arguments;
    const char* error;  // null: any one "error:" line
  } cases[] = {
      {{"heatmap", "--x", "speed", "--y", "conformism"}, nullptr},
      {{"heatmap", "--x", "migration", "--y", "conformism", "--metric", "luck"}, nullptr},
      {{"heatmap", "--x", "cows", "--y", "conformism"},
       "error: --x: 'cows' is not swept (swept: migration, conformism)\n"},
      {{"heatmap", "--x", "migration"},
       "error: heatmap: --x and --y name the two swept parameters\n"},
      // --where reads and words its refusals as summary and compare do.
      {{"series", "--where", "migration=0.3"},
       "error: --where: no point has migration=0.3 (the sweep has 0, 0.1)\n"},
      {{"simplex", "--where", "migration"},
       "error: --where: 'migration' is not KEY=VALUE[,VALUE...]\n"},
      {{"simplex", "--width", "0.5cm"}, nullptr},
      {{"simplex", "--height", "wide"}, nullptr},
      {{"simplex", "--position", "start"}, nullptr},
      {{"pie"}, nullptr},
      {{"heatmap", "--x", "migration", "--y", "conformism", "--runs"},
       "error: --runs: not an option of a heatmap plot\n"},
      {{"series", "--show", "everything"}, nullptr},
      {{"line"}, "error: line: --x names the swept parameter along x\n"},
      {{"line", "--x", "migration", "--color", "conformism", "--range", "1:0"},
       "error: --range: '1:0' is not LO:HI with LO below HI, e.g. 0:0.5\n"},
      {{"line", "--x", "migration", "--color", "conformism", "--range", "-1e308:1e308"},
       "error: --range: '-1e308:1e308' is too wide to draw: its span is beyond the largest "
       "number\n"},
      {{"heatmap", "--x", "migration", "--y", "conformism", "--range", "0:1.79e308"},
       "error: --range: '0:1.79e308' is too wide to draw: its span is beyond the largest "
       "number\n"},
      {{"line", "--x", "migration", "--color", "conformism", "--range", "0.3:0.30000000000000004"},
       "error: --range: '0.3:0.30000000000000004' is too narrow: two of its ticks would both "
       "read 0.300000000000\n"},
      {{"heatmap", "--x", "migration", "--y", "conformism", "--range", "1e-300:2e-300"},
       "error: --range: '1e-300:2e-300' is too narrow: two of its ticks would both read "
       "0.000000000000\n"},
      {{"line", "--x", "migration", "--color", "conformism", "--above", "half"},
       "error: --above: 'half' is not a number\n"},
      {{"line", "--x", "migration"},
       "error: line: 'conformism' takes 3 values among the selected points; choose one with "
       "--where conformism=VALUE or show it with --color or --facet conformism\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments{database};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    // Each request is tried with both file types, so a refusal cannot depend on the format chosen.
    for (const char* file : {"bad.svg", "bad.png"}) {
      std::vector<std::string> withOutput = arguments;
      withOutput.insert(withOutput.end(), {"-o", out(file)});
      fs::remove(out(file));
      const Outcome outcome = plot(withOutput);
      // Names the case in any failure below, since the loop runs the same checks for all of them.
      SCOPED_TRACE(c.arguments.front() + " " + c.arguments.back() + ": " + outcome.errors);
      EXPECT_EQ(outcome.status, 2);
      if (c.error) {
        EXPECT_EQ(outcome.errors, c.error);
      }
      // These checks also cover the cases without an exact text, which must still give a single
      // line starting with the error prefix.
      EXPECT_EQ(outcome.errors.rfind("error: ", 0), 0u);
      EXPECT_EQ(std::count(outcome.errors.begin(), outcome.errors.end(), '\n'), 1);
      EXPECT_FALSE(fs::exists(out(file)));
    }
  }
  // The request itself is valid, so only the file's ending can cause this refusal.
  const Outcome pdf = plot({database, "simplex", "-o", out("fig.pdf")});
  EXPECT_EQ(pdf.status, 2);
  EXPECT_EQ(pdf.errors, "error: -o: '" + out("fig.pdf") + "' must end in .svg or .png\n");
}

TEST_F(PlotCommandTest, ADatabaseOfAnotherFormatIsRefusedNamingBothFormats) {
  // SQLite keeps user_version in the database header, so this changes the declared format and
  // leaves the tables as the fixture wrote them.
  test::executeSql(database, "PRAGMA user_version = 3");
  const Outcome outcome = plot({database, "simplex", "-o", out("fig.svg")});
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.errors, "error: " + database +
                                " is a Quillmere sweep database of format 3; this program reads "
                                "format 4\n");
  EXPECT_FALSE(fs::exists(out("fig.svg")));
}

TEST_F(PlotCommandTest, AFailedWriteIsAnErrorWithStatusOne) {
  // The parent folder does not exist and the command does not create it. The request is otherwise
  // sound, so the failure comes from writing and gives status 1, where bad input gives 2.
  const std::string file = out("missing-folder/fig.svg");
  const Outcome outcome = plot({database, "simplex", "-o", file});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.errors, "error: cannot write '" + file + "': No such file or directory\n");
}

}  // namespace
}  // namespace quillmere
