// The plot subcommand end to end in process: files written as SVG or PNG, their contents,
// and one error line with status 2 and no file for a bad request.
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
#include "charts/HeatmapPlot.h"
#include "charts/PlotStyle.h"
#include "sweep/commands/PlotCommand.h"

namespace quillmere {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status;
  std::string errors;
};

// As the program's main does: parse, then run the subcommand.
Outcome plot(std::vector<std::string> arguments) {
  CLI::App app;
  const Subcommand command = addPlotCommand(app);
  arguments.insert(arguments.begin(), "plot");
  std::reverse(arguments.begin(), arguments.end());
  ::testing::internal::CaptureStderr();
  int status = 0;
  try {
    app.parse(arguments);
    status = command.run();
  } catch (const CLI::ParseError& error) {
    status = reportError(kExitBadInput, error.what());
  }
  return {status, ::testing::internal::GetCapturedStderr()};
}

std::string read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Element name -> count, and every text's content; fails on malformed XML.
struct Svg {
  std::map<std::string, int> elements;
  std::vector<std::string> texts;
};

Svg parse(const std::string& document) {
  Svg svg;
  QXmlStreamReader xml(QByteArray::fromStdString(document));
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const std::string name = xml.name().toString().toStdString();
    ++svg.elements[name];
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
  void SetUp() override {
    // ctest runs the tests side by side, so each has a folder of its own.
    dir = fs::path(::testing::TempDir()) /
          (std::string("plot-command-") +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    database = (dir / "results.sqlite").string();
    testing::writeSweep(database, {{0, 0.1}, {1, 2, 3}, 2, {9, 10}, {11}});
  }

  std::string out(const char* name) const { return (dir / name).string(); }

  fs::path dir;
  std::string database;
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
  for (const char* text : {"migration", "conformism", "0", "0.1", "1", "2", "3", "0.4",
                           "punisher-share-mean, mean over replicates",
                           "replicates per cell: 1 to 2; crossed cells: no runs"}) {
    EXPECT_TRUE(contains(svg.texts, text)) << text;
  }
  // A journal column at 300 dots per inch: 8.5 cm by 7 cm.
  EXPECT_NE(read(file).find(R"(width="1004" height="827")"), std::string::npos);
}

TEST_F(PlotCommandTest, HeatmapPngHasTheSizeAskedForAndCellsInTheirViridisColour) {
  const std::string file = out("fig.png");
  ASSERT_EQ(plot({database, "heatmap", "--x", "migration", "--y", "conformism", "-o", file,
                  "--width", "10cm", "--height", "900px"})
                .status,
            0);
  const QImage image(QString::fromStdString(file));
  ASSERT_EQ(image.size(), QSize(1181, 900));
  // The lowest cell, 0.01 on a scale from 0 to 0.4, at its centre.
  HeatmapData data{"migration",
                   "conformism",
                   "punisher-share-mean",
                   {"0", "0.1"},
                   {"1", "2", "3"},
                   {{2, 0.01}, {2, 0.31}, {2, 0.11}, {1, 0.4}, {2, 0.21}, {0, 0}},
                   ""};
  const HeatmapLayout layout = heatmapLayout(data, {1181, 900});
  EXPECT_EQ(layout.low, 0);
  EXPECT_EQ(layout.high, 0.4);
  const Box cell = heatmapCellBox(layout, data, 0, 0);
  const Rgb expected = viridis(0.025);
  EXPECT_EQ(image.pixel(static_cast<int>((cell.x1 + cell.x2) / 2),
                        static_cast<int>((cell.y1 + cell.y2) / 2)),
            qRgb(expected.red, expected.green, expected.blue));
  const Box missing = heatmapCellBox(layout, data, 1, 2);
  EXPECT_EQ(image.pixel(static_cast<int>(missing.x1 + 5), static_cast<int>(missing.y1 + 30)),
            qRgb(kMissingColour.red, kMissingColour.green, kMissingColour.blue));
}

TEST_F(PlotCommandTest, SeriesAndSimplexDrawTheirPanelsAndPoints) {
  ASSERT_EQ(plot({database, "series", "--where", "migration=0", "-o", out("series.svg")}).status,
            0);
  const Svg series = parse(read(out("series.svg")));
  EXPECT_EQ(series.elements.at("polygon"), 3 * 3);  // a band per strategy and panel
  for (const char* text : {"Grabber", "Sharer", "Punisher", "generation", "share",
                           "conformism=1 (n = 2)", "conformism=3 (n = 2)",
                           "migration=0; lines: mean over replicates; bands: 95 % confidence "
                           "interval of the mean"}) {
    EXPECT_TRUE(contains(series.texts, text)) << text;
  }

  ASSERT_EQ(
      plot({database, "simplex", "--position", "window-mean", "-o", out("simplex.svg")}).status, 0);
  const Svg simplex = parse(read(out("simplex.svg")));
  EXPECT_EQ(simplex.elements.at("circle"), 9);
  for (const char* text : {"Grabber", "Sharer", "Punisher", "window-mean shares of 9 runs"}) {
    EXPECT_TRUE(contains(simplex.texts, text)) << text;
  }
}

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
      {{"series", "--where", "migration=0.3"}, "error: --where migration=0.3 selects no runs\n"},
      {{"simplex", "--where", "migration"}, "error: --where: 'migration' is not name=value\n"},
      {{"simplex", "--width", "0.5cm"}, nullptr},
      {{"simplex", "--height", "wide"}, nullptr},
      {{"simplex", "--position", "start"}, nullptr},
      {{"pie"}, nullptr},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments{database};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    for (const char* file : {"bad.svg", "bad.png"}) {
      std::vector<std::string> withOutput = arguments;
      withOutput.insert(withOutput.end(), {"-o", out(file)});
      fs::remove(out(file));
      const Outcome outcome = plot(withOutput);
      SCOPED_TRACE(c.arguments.front() + " " + c.arguments.back() + ": " + outcome.errors);
      EXPECT_EQ(outcome.status, 2);
      if (c.error) {
        EXPECT_EQ(outcome.errors, c.error);
      }
      EXPECT_EQ(outcome.errors.rfind("error: ", 0), 0u);
      EXPECT_EQ(std::count(outcome.errors.begin(), outcome.errors.end(), '\n'), 1);
      EXPECT_FALSE(fs::exists(out(file)));
    }
  }
  const Outcome pdf = plot({database, "simplex", "-o", out("fig.pdf")});
  EXPECT_EQ(pdf.status, 2);
  EXPECT_EQ(pdf.errors, "error: -o: '" + out("fig.pdf") + "' must end in .svg or .png\n");
}

TEST_F(PlotCommandTest, ADatabaseOfAnotherFormatIsRefusedNamingBothFormats) {
  testing::changeDatabase(database, "PRAGMA user_version = 2");
  const Outcome outcome = plot({database, "simplex", "-o", out("fig.svg")});
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.errors, "error: " + database +
                                " is a Quillmere sweep database of format 2; this program reads "
                                "format 3\n");
  EXPECT_FALSE(fs::exists(out("fig.svg")));
}

TEST_F(PlotCommandTest, AFailedWriteIsAnErrorWithStatusOne) {
  const std::string file = out("missing-folder/fig.svg");
  const Outcome outcome = plot({database, "simplex", "-o", file});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.errors, "error: cannot write '" + file + "'\n");
}

}  // namespace
}  // namespace quillmere
