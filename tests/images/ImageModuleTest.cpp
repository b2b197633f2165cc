// PNG through the image module: made in process through the loader and by both programs,
// and refused in one line, with nothing written, where the module cannot be had; SVG never
// needs it. Built with and without Qt: without, the module's own tests are skipped.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

#include "images/ImageModule.h"
#include "support/ChildProcess.h"
#include "support/FileText.h"
#include "support/TempFolder.h"

namespace quillmere {
namespace {

namespace fs = std::filesystem;
using test::argumentsOf;
using test::Finished;
using test::readFile;

constexpr bool kModuleBuilt = QUILLMERE_IMAGE_MODULE_BUILT;
constexpr const char* kNoModule = "this build leaves out the image module (no Qt)";

struct PixelSize {
  std::uint32_t width;
  std::uint32_t height;
  bool operator==(const PixelSize&) const = default;
};

std::ostream& operator<<(std::ostream& out, const PixelSize& size) {
  return out << size.width << "x" << size.height;
}

// A PNG's size from its header chunk; 0x0 if the bytes are no PNG.
PixelSize pngSize(const std::string& bytes) {
  const std::string signature("\x89PNG\r\n\x1a\n", 8);
  if (bytes.size() < 24 || bytes.compare(0, 8, signature) != 0 ||
      bytes.compare(12, 4, "IHDR") != 0) {
    return {0, 0};
  }
  const auto bigEndian = [&](std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = at; i < at + 4; ++i)
      value = value << 8 | static_cast<std::uint8_t>(bytes[i]);
    return value;
  };
  return {bigEndian(16), bigEndian(20)};
}

class ImageModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::writeFile(dir / "sweep.toml",
                    "generations = 20\nreplicates = 2\n[parameters]\nconformism = [1, 3]\n");
  }

  // Runs a program in the test's folder, with the support library's bound.
  Finished run(const fs::path& program, const std::string& arguments) const {
    return test::run(program.string(), argumentsOf(arguments), {.folder = dir});
  }

  // The files in the test's folder, SQLite's side files of the database aside.
  std::set<std::string> files() const {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
      const std::string name = fs::relative(entry.path(), dir).string();
      if (name.rfind("sweep.sqlite-", 0) != 0) names.insert(name);
    }
    return names;
  }

  const test::TempFolder folder;
  const fs::path& dir = folder.path();
};

TEST_F(ImageModuleTest, LoadsFromBesideTheProgramAndEncodesWhatItsCanvasDraws) {
  if (!kModuleBuilt) GTEST_SKIP() << kNoModule;
  std::string error;
  const std::unique_ptr<ImageModule> images = loadImageModule(error);
  ASSERT_TRUE(images) << error;
  EXPECT_EQ(error, "");

  const std::unique_ptr<PngImage> blank = images->image(40, 30);
  const std::unique_ptr<PngImage> box = images->image(40, 30);
  const std::unique_ptr<PngImage> text = images->image(40, 30);
  EXPECT_EQ(box->canvas().Width(), 40);
  EXPECT_EQ(box->canvas().Height(), 30);
  box->canvas().setBrushColor(Color::Red);
  box->canvas().Rectangle(10, 5, 20, 15);
  // Text needs the off-screen application the module makes when the program has none.
  text->canvas().text({2, 25}, "Grabber", TextStyle{14});

  EXPECT_EQ(pngSize(blank->png()), (PixelSize{40, 30}));
  EXPECT_EQ(pngSize(box->png()), (PixelSize{40, 30}));
  EXPECT_EQ(pngSize(text->png()), (PixelSize{40, 30}));
  EXPECT_NE(box->png(), blank->png());
  EXPECT_NE(text->png(), blank->png());
}

TEST_F(ImageModuleTest, BothProgramsWritePngThroughTheModuleBesideThem) {
  if (!kModuleBuilt) GTEST_SKIP() << kNoModule;
  const Finished charts = run(QUILLMERE_CLI, "--rounds 2 --quiet --charts charts");
  ASSERT_EQ(charts.status, 0) << charts.errors;
  const struct {
    const char* file;
    PixelSize size;
  } cases[] = {{"simplex.png", {227, 227}},
               {"group-bars.png", {227, 227}},
               {"strategies.png", {681, 217}},
               {"average-payoff.png", {681, 217}}};
  for (const auto& c : cases) {
    EXPECT_EQ(pngSize(readFile(dir / "charts" / c.file)), c.size) << c.file;
  }

  ASSERT_EQ(run(QUILLMERE_SWEEP, "run sweep.toml --db sweep.sqlite --jobs 1").status, 0);
  const Finished plot =
      run(QUILLMERE_SWEEP, "plot sweep.sqlite simplex -o simplex.png --width 400 --height 450");
  ASSERT_EQ(plot.status, 0) << plot.errors;
  EXPECT_EQ(plot.errors, "");
  EXPECT_EQ(pngSize(readFile(dir / "simplex.png")), (PixelSize{400, 450}));
}

// With Qt, copies of the programs in a folder without the module; without Qt, the programs
// as built, which have none.
TEST_F(ImageModuleTest, WithoutTheModulePngIsRefusedInOneLineAndSvgIsStillWritten) {
  fs::path cli = QUILLMERE_CLI;
  fs::path sweep = QUILLMERE_SWEEP;
  std::string refusal =
      "error: PNG output needs the image module, which this build leaves out (built without "
      "Qt); ask for SVG instead\n";
  if (kModuleBuilt) {
    const fs::path bare = dir / "bare";
    fs::create_directory(bare);
    fs::copy_file(cli, bare / cli.filename());
    fs::copy_file(sweep, bare / sweep.filename());
    cli = bare / cli.filename();
    sweep = bare / sweep.filename();
    const std::string module = (bare / kImageModuleFile).string();
    refusal = "error: cannot load the image module '" + module + "': " + module +
              ": cannot open shared object file: No such file or directory\n";
  }
  ASSERT_EQ(run(sweep, "run sweep.toml --db sweep.sqlite --jobs 1").status, 0);
  const std::set<std::string> before = files();

  for (const char* format : {"png", "both"}) {
    const Finished charts =
        run(cli, std::string("--rounds 2 --charts charts --chart-format ") + format);
    EXPECT_EQ(charts.status, 1) << format;
    EXPECT_EQ(charts.errors, refusal) << format;
  }
  const Finished plot = run(sweep, "plot sweep.sqlite simplex -o simplex.png");
  EXPECT_EQ(plot.status, 1);
  EXPECT_EQ(plot.errors, refusal);
  EXPECT_EQ(files(), before);  // no log, no charts folder, no picture

  const Finished svgCharts = run(cli, "--rounds 2 --quiet --charts charts --chart-format svg");
  EXPECT_EQ(svgCharts.status, 0) << svgCharts.errors;
  for (const char* chart : {"simplex", "group-bars", "strategies", "average-payoff"}) {
    EXPECT_NE(readFile(dir / "charts" / (std::string(chart) + ".svg")).find("</svg>"),
              std::string::npos)
        << chart;
  }
  const Finished svgPlot = run(sweep, "plot sweep.sqlite simplex -o simplex.svg");
  EXPECT_EQ(svgPlot.status, 0) << svgPlot.errors;
  EXPECT_NE(readFile(dir / "simplex.svg").find(">4 runs;"), std::string::npos);
}

// A module of another build whose entry gives no writer is named with the reason.
TEST_F(ImageModuleTest, AModuleThatGivesNoWriterIsRefusedWithTheReason) {
  if (!kModuleBuilt) GTEST_SKIP() << kNoModule;
  const fs::path sweep = QUILLMERE_SWEEP;
  const fs::path beside = dir / "beside";
  fs::create_directory(beside);
  fs::copy_file(sweep, beside / sweep.filename());
  fs::copy_file(QUILLMERE_EMPTY_IMAGE_MODULE, beside / kImageModuleFile);
  ASSERT_EQ(run(sweep, "run sweep.toml --db sweep.sqlite --jobs 1").status, 0);
  const Finished plot = run(beside / sweep.filename(), "plot sweep.sqlite simplex -o simplex.png");
  EXPECT_EQ(plot.status, 1);
  EXPECT_EQ(plot.errors, "error: the image module '" + (beside / kImageModuleFile).string() +
                             "' gave no image writer: it is not the one built with this program\n");
  EXPECT_FALSE(fs::exists(dir / "simplex.png"));
}

}  // namespace
}  // namespace quillmere
