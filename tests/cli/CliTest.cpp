// quillmere-cli end to end: what a run writes, runs in sequence, refusals and interrupts.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Result {
  int status;
  std::string errors;
};

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = fs::temp_directory_path() / "quillmere-cli-tests" / info->name();
    fs::remove_all(dir);
    fs::create_directories(dir);
  }

  // Runs the command line in the test's folder, standard error captured.
  Result run(const std::string& arguments) const {
    const std::string command =
        "cd '" + dir.string() + "' && '" QUILLMERE_CLI "' " + arguments + " 2> errors.txt";
    const int status = std::system(command.c_str());
    return {WEXITSTATUS(status), read(dir / "errors.txt")};
  }

  static std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
  }

  static std::vector<std::string> lines(const std::string& content, const char* end = "\r\n") {
    std::vector<std::string> result;
    std::size_t start = 0;
    for (std::size_t stop; (stop = content.find(end, start)) != std::string::npos;
         start = stop + std::string(end).size()) {
      result.push_back(content.substr(start, stop - start));
    }
    return result;
  }

  fs::path dir;
};

TEST_F(CliTest, ADefaultRunWritesTheHeaderAndOneRowPerRound) {
  const Result result = run("--rounds 3");
  EXPECT_EQ(result.status, 0) << result.errors;
  EXPECT_EQ(result.errors, "");
  const std::string log = read(dir / "log_property.txt");
  EXPECT_EQ(log.substr(0, log.find("0,")),
            "Number of Groups: 25\r\nGroup Size: 20\r\nMutation: 0.2\r\nMigration rate: 0.1\r\n"
            "Cost of 2nd Order Punishment: 0\r\nConformism: 1\r\n"
            "Frequency of Group Competition: 1\r\nCows: 3\r\nAmbiguity: 0\r\n"
            "*************************************************\r\n"
            "Round||frequency of G||frequency of S||frequency of P\r\n");
  const auto rows = lines(log);
  ASSERT_EQ(rows.size(), 14u);
  EXPECT_EQ(rows[11].substr(0, 2), "0,");
  EXPECT_EQ(rows[13].substr(0, 2), "2,");
}

TEST_F(CliTest, RunsContinueTheGeneratorAndANewProcessRepeatsTheFirst) {
  ASSERT_EQ(run("--rounds 5 --runs 2 --log two.txt").status, 0);
  ASSERT_EQ(run("--rounds 5 --log one.txt").status, 0);
  const auto two = lines(read(dir / "two.txt"));
  const auto one = lines(read(dir / "one.txt"));
  ASSERT_EQ(two.size(), 32u);
  EXPECT_EQ(std::vector<std::string>(two.begin(), two.begin() + 16), one);
  EXPECT_EQ(two[16], "Number of Groups: 25");
  EXPECT_NE(std::vector<std::string>(two.begin() + 27, two.end()),
            std::vector<std::string>(one.begin() + 11, one.end()));
}

TEST_F(CliTest, TheSeedSetsTheStartOfTheGenerator) {
  ASSERT_EQ(run("--rounds 3 --seed 1 --log a.txt").status, 0);
  ASSERT_EQ(run("--rounds 3 --seed 2 --log b.txt").status, 0);
  ASSERT_EQ(run("--rounds 3 --log c.txt").status, 0);
  EXPECT_NE(read(dir / "a.txt"), read(dir / "b.txt"));
  EXPECT_EQ(read(dir / "a.txt"), read(dir / "c.txt"));
}

TEST_F(CliTest, BadInputPrintsOneLineAndWritesNothing) {
  const struct {
    const char* arguments;
    const char* error;
  } cases[] = {
      {"--group-size 21", "error: --group-size: Group size must be even number!\n"},
      {"--group-size 52", "error: --group-size: Group size must be between 2 and 50!\n"},
      {"--groups 26", "error: --groups: Number of groups must be between 1 and 25!\n"},
      {"--conformism 0", "error: --conformism: Level of Conformism must be a positive integer!!\n"},
      {"--second-order-cost -0.5",
       "error: --second-order-cost: Cost for 2nd Order Punishment must be positive!!\n"},
      {"--conformism 1.5", "error: --conformism: '1.5' is not a valid integer value\n"},
      {"--cost inf", "error: --cost: 'inf' is not a valid floating point value\n"},
      {"--value 1e10", "error: --value: '1e10' does not fit a 32-bit integer\n"},
      {"--rounds abc", "error: --rounds: 'abc' is not a valid integer value\n"},
      {"--competition 7", nullptr},
      {"--seed 0", nullptr},
      {"--game chess", nullptr},
      {"--chart-format pdf", nullptr},
      {"--unknown 3", nullptr},
      {"--rounds", nullptr},
  };
  for (const auto& c : cases) {
    const Result result = run(std::string(c.arguments) + " --groups-csv g.csv --charts charts");
    EXPECT_EQ(result.status, 2) << c.arguments;
    if (c.error) {
      EXPECT_EQ(result.errors, c.error);
    } else {
      EXPECT_EQ(result.errors.rfind("error: ", 0), 0u) << result.errors;
      EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
    }
    EXPECT_FALSE(fs::exists(dir / "log_property.txt")) << c.arguments;
    EXPECT_FALSE(fs::exists(dir / "g.csv")) << c.arguments;
    EXPECT_FALSE(fs::exists(dir / "charts")) << c.arguments;
  }
}

TEST_F(CliTest, ALogThatCannotBeCreatedStopsBeforeRunning) {
  const Result result = run("--rounds 3 --log missing/log.txt --groups-csv g.csv");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.errors, "error: cannot create the log file 'missing/log.txt'\n");
  EXPECT_FALSE(fs::exists(dir / "g.csv"));
}

TEST_F(CliTest, GroupsCsvHoldsEveryGroupOfEveryGenerationReadingBackExactly) {
  ASSERT_EQ(run("--rounds 4 --runs 2 --groups 4 --groups-csv g.csv").status, 0);
  const auto rows = lines(read(dir / "g.csv"), "\n");
  ASSERT_EQ(rows.size(), 1u + 2u * 4u * 4u);
  EXPECT_EQ(rows[0], "run,generation,group,freqGrabber,freqSharer,freqPunisher,meanPayoff");
  EXPECT_EQ(rows[1].substr(0, 6), "1,0,0,");
  EXPECT_EQ(rows[16].substr(0, 6), "1,3,3,");
  EXPECT_EQ(rows[17].substr(0, 6), "2,0,0,");

  // The log's mean of generation 0 is the mean of the groups' shares in the CSV.
  double sums[3] = {0, 0, 0};
  for (int g = 0; g < 4; ++g) {
    std::istringstream fields(rows[1 + g]);
    std::string field;
    for (int column = 0; std::getline(fields, field, ','); ++column) {
      if (column >= 3 && column <= 5) sums[column - 3] += std::stod(field);
    }
  }
  std::ostringstream expected;
  expected << "0," << sums[0] / 4 << ',' << sums[1] / 4 << ',' << sums[2] / 4;
  EXPECT_EQ(lines(read(dir / "log_property.txt"))[11], expected.str());
}

TEST_F(CliTest, ChartsAreWrittenAsImagesOfTheWindowSizes) {
  ASSERT_EQ(run("--rounds 3 --charts charts").status, 0);
  const struct {
    const char* file;
    int width;
    int height;
  } cases[] = {{"simplex.png", 227, 227},
               {"group-bars.png", 227, 227},
               {"strategies.png", 681, 217},
               {"average-payoff.png", 681, 217}};
  for (const auto& c : cases) {
    const QImage image(QString::fromStdString((dir / "charts" / c.file).string()));
    EXPECT_EQ(image.width(), c.width) << c.file;
    EXPECT_EQ(image.height(), c.height) << c.file;
  }
  // The simplex apex (110, 33) is drawn with the blue pen; the background is white.
  const QImage simplex(QString::fromStdString((dir / "charts" / "simplex.png").string()));
  EXPECT_EQ(simplex.pixel(110, 34), qRgb(0, 0, 255));
  EXPECT_EQ(simplex.pixel(30, 60), qRgb(255, 255, 255));
  // The first group bar cell is outlined in black at its top left corner.
  const QImage bars(QString::fromStdString((dir / "charts" / "group-bars.png").string()));
  EXPECT_EQ(bars.pixel(0, 0), qRgb(0, 0, 0));
}

TEST_F(CliTest, ChartFormatChoosesPngSvgOrBothFromOneDrawing) {
  const char* const charts[] = {"simplex", "group-bars", "strategies", "average-payoff"};
  const struct {
    const char* format;
    bool png;
    bool svg;
  } cases[] = {{"png", true, false}, {"svg", false, true}, {"both", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    const fs::path out = dir / c.format;
    ASSERT_EQ(
        run(std::string("--rounds 3 --quiet --chart-format ") + c.format + " --charts " + c.format)
            .status,
        0);
    for (const char* chart : charts) {
      EXPECT_EQ(fs::exists(out / (std::string(chart) + ".png")), c.png) << chart;
      EXPECT_EQ(fs::exists(out / (std::string(chart) + ".svg")), c.svg) << chart;
    }
  }
  // The vector form has the window's size and the clearing box of the last generation.
  const std::string svg = read(dir / "both" / "simplex.svg");
  EXPECT_NE(svg.find(R"(width="227" height="227" viewBox="0 0 227 227")"), std::string::npos);
  EXPECT_NE(svg.find(R"(<rect x="0" y="0" width="227" height="227" fill="#ffffff"/>)"),
            std::string::npos);
  EXPECT_EQ(read(dir / "both" / "simplex.svg"), read(dir / "svg" / "simplex.svg"));
}

TEST_F(CliTest, InterruptStopsAfterTheCurrentGenerationKeepingEveryRow) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (chdir(dir.c_str()) != 0) _exit(99);
    execl(QUILLMERE_CLI, QUILLMERE_CLI, "--rounds", "100000000", "--quiet", nullptr);
    _exit(98);
  }
  // Wait for the run to be under way, then press Ctrl-C.
  const auto log = dir / "log_property.txt";
  for (int i = 0; i < 500 && lines(read(log)).size() < 20; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(child, SIGINT);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 130);

  const std::string content = read(log);
  EXPECT_EQ(content.substr(content.size() - 2), "\r\n");
  const auto rows = lines(content);
  ASSERT_GT(rows.size(), 20u);
  for (std::size_t i = 11; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].substr(0, rows[i].find(',')), std::to_string(i - 11));
  }
}

}  // namespace
