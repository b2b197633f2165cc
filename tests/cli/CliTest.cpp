// quillmere-cli end to end: what a run writes, runs in sequence, refusals, faults and signals.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QImage>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/FileText.h"
#include "support/TempFolder.h"
#include "support/Waiting.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using quillmere::test::ChildProcess;
using quillmere::test::ExitStatus;
using quillmere::test::Finished;
using quillmere::test::linesOf;
using quillmere::test::readFile;
using quillmere::test::TempFolder;
using quillmere::test::waitUntil;

// The lines of a log, which ends its lines with CR LF.
std::vector<std::string> lines(const std::string& log) { return linesOf(log, "\r\n"); }

// Gives each test a temporary folder of its own and runs the real program with that folder as its
// working directory, so relative file names on the command line land there. run() waits for the
// program to end, while start() hands back a live child that a test can signal.
class CliTest : public ::testing::Test {
 protected:
  // Runs the command line in the test's folder to its end.
  Finished run(const std::string& arguments) const {
    // Tests whose arguments hold tabs, line breaks or escape characters pass the list themselves
    // instead of one string.
    return run(quillmere::test::argumentsOf(arguments));
  }
  Finished run(const std::vector<std::string>& arguments) const {
    return quillmere::test::run(QUILLMERE_CLI, arguments, {.folder = dir});
  }

  // Starts the command line in the test's folder; `inChild` runs in the child before exec.
  ChildProcess start(const std::vector<std::string>& arguments,
                     const std::function<void()>& inChild = {}) const {
    return ChildProcess(QUILLMERE_CLI, arguments, {.folder = dir, .inChild = inChild});
  }

  // Waits until the log holds at least `count` lines.
  [[nodiscard]] static bool waitForLines(const fs::path& log, std::size_t count) {
    // Reads the whole log again at each poll. The count includes the 11 header lines, so 20 means
    // that about nine generations are written. A false result means the lines were not seen, and
    // callers must stop there, since what follows relies on a run under way.
    return waitUntil([&] { return lines(readFile(log)).size() >= count; });
  }

  // Every file in the test's folder and its content.
  std::map<std::string, std::string> files() const {
    std::map<std::string, std::string> result;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
      // A folder is entered with empty content, so comparing two maps also reveals a folder that
      // was made or removed.
      result[fs::relative(entry.path(), dir).string()] =
          entry.is_regular_file() ? readFile(entry.path()) : "";
    }
    return result;
  }

  // Must stay declared before dir, which is initialised from it.
  const TempFolder folder;
  const fs::path dir = folder.path();
};

// A log row: generation, three shares.
bool isLogRow(const std::string& row, std::size_t generation) {
  // Searching backwards from position 0 is a test of the prefix alone. The comma belongs to the
  // prefix so that generation 1 does not match a row starting with "10,". Three commas mean four
  // fields; the shares themselves are not parsed.
  return row.rfind(std::to_string(generation) + ",", 0) == 0 &&
         std::count(row.begin(), row.end(), ',') == 3;
}

// The log ends with a whole line and numbers its rows 0, 1, 2, ... after the header.
void expectWholeRows(const std::string& log) {
  // Without this check, a log shorter than two characters would make the subtraction below wrap
  // round and substr throw.
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log.substr(log.size() - 2), "\r\n");
  const std::vector<std::string> rows = lines(log);
  // The header takes 11 lines: nine parameters, the line of asterisks and the column titles. Row i
  // therefore belongs to generation i - 11, which holds only for a log of a single run.
  ASSERT_GE(rows.size(), 11u);
  for (std::size_t i = 11; i < rows.size(); ++i) EXPECT_TRUE(isLogRow(rows[i], i - 11)) << rows[i];
}

// The CSV holds its column line and whole generations of 25 groups.
void expectWholeGenerations(const std::string& csv) {
  // back() needs a string that is not empty.
  ASSERT_FALSE(csv.empty());
  EXPECT_EQ(csv.back(), '\n');
  const auto rows = std::count(csv.begin(), csv.end(), '\n');
  // One line is the column line, so a file of 51 lines holds two generations. This fits only runs
  // that keep the default of 25 groups; a file with just the column line passes too.
  EXPECT_EQ((rows - 1) % 25, 0) << rows;
}

TEST_F(CliTest, ADefaultRunWritesTheHeaderAndOneRowPerRound) {
  const Finished result = run("--rounds 3");
  EXPECT_EQ(result.status, 0) << result.errors;
  EXPECT_EQ(result.errors, "");
  const std::string log = readFile(dir / "log_property.txt");
  // The header holds no "0," of its own, so its first occurrence is the start of generation 0's
  // row and the cut leaves exactly the header.
  EXPECT_EQ(log.substr(0, log.find("0,")),
            "Number of Groups: 25\r\nGroup Size: 20\r\nMutation: 0.2\r\nMigration rate: 0.1\r\n"
            "Cost of 2nd Order Punishment: 0\r\nConformism: 1\r\n"
            "Frequency of Group Competition: 1\r\nCows: 3\r\nAmbiguity: 0\r\n"
            "*************************************************\r\n"
            "Round||frequency of G||frequency of S||frequency of P\r\n");
  const auto rows = lines(log);
  // 11 header lines and three rounds.
  ASSERT_EQ(rows.size(), 14u);
  EXPECT_EQ(rows[11].substr(0, 2), "0,");
  EXPECT_EQ(rows[13].substr(0, 2), "2,");
}

TEST_F(CliTest, RunsContinueTheGeneratorAndANewProcessRepeatsTheFirst) {
  // Both commands leave the seed at its default, so their first runs must agree row for row.
  ASSERT_EQ(run("--rounds 5 --runs 2 --log two.txt").status, 0);
  ASSERT_EQ(run("--rounds 5 --log one.txt").status, 0);
  const auto two = lines(readFile(dir / "two.txt"));
  const auto one = lines(readFile(dir / "one.txt"));
  // Each run writes its own header: 2 * (11 + 5) lines. The second run's header starts at index 16
  // and its rows at 27.
  ASSERT_EQ(two.size(), 32u);
  EXPECT_EQ(std::vector<std::string>(two.begin(), two.begin() + 16), one);
  EXPECT_EQ(two[16], "Number of Groups: 25");
  // Only the rows are compared, since the headers are equal anyway. Equal rows would mean that the
  // second run had started the generator afresh.
  EXPECT_NE(std::vector<std::string>(two.begin() + 27, two.end()),
            std::vector<std::string>(one.begin() + 11, one.end()));
}

TEST_F(CliTest, TheSeedSetsTheStartOfTheGenerator) {
  ASSERT_EQ(run("--rounds 3 --seed 1 --log a.txt").status, 0);
  ASSERT_EQ(run("--rounds 3 --seed 2 --log b.txt").status, 0);
  ASSERT_EQ(run("--rounds 3 --log c.txt").status, 0);
  EXPECT_NE(readFile(dir / "a.txt"), readFile(dir / "b.txt"));
  // A run without --seed equals one with --seed 1, which pins the default.
  EXPECT_EQ(readFile(dir / "a.txt"), readFile(dir / "c.txt"));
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
      {"--competition 7", "error: --competition: '7' is not in 0 to 4\n"},
      {"--seed 0", "error: --seed: '0' is not in 1 to 2147483646\n"},
      {"--game chess", "error: --game: 'chess' is not punishment or property\n"},
      {"--unknown 3", "error: --unknown: unknown option\n"},
      {"--rounds", "error: --rounds: needs a value\n"},
      {"--chart-format pdf", "error: --chart-format: 'pdf' is not png, svg or both\n"},
  };
  for (const auto& c : cases) {
    // The extra options name more outputs, so the checks below show that a bad value is refused
    // before these are made. They also follow the bare "--rounds" case, where the next option must
    // not be taken for its value.
    const Finished result = run(std::string(c.arguments) + " --groups-csv g.csv --charts charts");
    // Status 2 stands for a refused command line; trouble with a file gives 1.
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
  const Finished result = run("--rounds 3 --log missing/log.txt --groups-csv g.csv");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.errors, "error: cannot create 'missing/log.txt': No such file or directory\n");
  // The refusal over the log must leave no CSV behind either, although that one could have been
  // created.
  EXPECT_FALSE(fs::exists(dir / "g.csv"));
}

TEST_F(CliTest, GroupsCsvHoldsEveryGroupOfEveryGenerationReadingBackExactly) {
  ASSERT_EQ(run("--rounds 4 --runs 2 --groups 4 --groups-csv g.csv").status, 0);
  const auto rows = linesOf(readFile(dir / "g.csv"));
  // The column line, then 2 runs * 4 generations * 4 groups, 33 in all. Runs are numbered from 1,
  // generations and groups from 0, so run 1 ends at index 1 + 3 * 4 + 3 = 16.
  ASSERT_EQ(rows.size(), 1u + 2u * 4u * 4u);
  EXPECT_EQ(rows[0], "run,generation,group,freqGrabber,freqSharer,freqPunisher,meanPayoff");
  EXPECT_EQ(rows[1].substr(0, 6), "1,0,0,");
  EXPECT_EQ(rows[16].substr(0, 6), "1,3,3,");
  EXPECT_EQ(rows[17].substr(0, 6), "2,0,0,");

  // The log's mean of generation 0 is the mean of the groups' shares in the CSV.
  double sums[3] = {0, 0, 0};
  // Generation 0 of the first run takes rows 1 to 4, one for each group.
  for (int g = 0; g < 4; ++g) {
    std::istringstream fields(rows[1 + g]);
    std::string field;
    for (int column = 0; std::getline(fields, field, ','); ++column) {
      // Columns 3 to 5 are the Grabber, Sharer and Punisher shares. Columns 0 to 2 number the row
      // and column 6 is the payoff.
      if (column >= 3 && column <= 5) sums[column - 3] += std::stod(field);
    }
  }
  std::ostringstream expected;
  // The stream keeps its default of six significant digits, and the text must equal the log's row
  // character for character. Changing the number format of the log breaks this comparison.
  expected << "0," << sums[0] / 4 << ',' << sums[1] / 4 << ',' << sums[2] / 4;
  EXPECT_EQ(lines(readFile(dir / "log_property.txt"))[11], expected.str());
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
  // One row below the apex, where the two sides still meet and the pen covers the pixel.
  EXPECT_EQ(simplex.pixel(110, 34), qRgb(0, 0, 255));
  // At row 60 the triangle's left side lies near x = 94, so this pixel is well outside it.
  EXPECT_EQ(simplex.pixel(30, 60), qRgb(255, 255, 255));
  // The first group bar cell is outlined in black at its top left corner.
  const QImage bars(QString::fromStdString((dir / "charts" / "group-bars.png").string()));
  EXPECT_EQ(bars.pixel(0, 0), qRgb(0, 0, 0));
}

// Payoffs of -1e300 put the average payoff curve far below the window: it is clipped, not
// converted to int (undefined) nor walked pixel by pixel.
TEST_F(CliTest, HugePayoffsAreClippedInTheCharts) {
  const Finished result = run("--rounds 3 --second-order-cost 1e300 --charts charts --quiet");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.errors, "");
  const QImage image(QString::fromStdString((dir / "charts" / "average-payoff.png").string()));
  // An image that fails to load has no size, and the loop below would then pass without looking at
  // a single pixel.
  ASSERT_EQ(image.size(), QSize(681, 217));
  for (int y = 0; y < image.height(); ++y) {
    // Stops at the first blue pixel, so a visible curve is reported once rather than for row after
    // row.
    ASSERT_NE(image.pixel(1, y), qRgb(0, 0, 255)) << "the curve is out of sight, row " << y;
  }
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
    // Each format writes to a folder of its own, named after it, so files of an earlier case
    // cannot satisfy or spoil a later one.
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
  const std::string svg = readFile(dir / "both" / "simplex.svg");
  EXPECT_NE(svg.find(R"(width="227" height="227" viewBox="0 0 227 227")"), std::string::npos);
  EXPECT_NE(svg.find(R"(<rect x="0" y="0" width="227" height="227" fill="#ffffff"/>)"),
            std::string::npos);
  // Both runs start from the default seed, so asking for the PNG as well must not alter a byte of
  // the SVG.
  EXPECT_EQ(readFile(dir / "both" / "simplex.svg"), readFile(dir / "svg" / "simplex.svg"));
}

TEST_F(CliTest, InterruptStopsAfterTheCurrentGenerationKeepingEveryRow) {
  // So many rounds cannot finish during the test: only the signal ends this run.
  ChildProcess child = start({"--rounds", "100000000", "--quiet"});
  // Wait for the run to be under way, then press Ctrl-C.
  const auto log = dir / "log_property.txt";
  ASSERT_TRUE(waitForLines(log, 20));
  child.signal(SIGINT);
  // The shell's convention for a stop by signal: 128 plus the number of SIGINT, 2.
  EXPECT_EQ(child.wait(), 130);

  // The signal may land before the next generation starts or during it.
  const std::string content = readFile(log);
  EXPECT_EQ(content.substr(content.size() - 2), "\r\n");
  const auto rows = lines(content);
  ASSERT_GE(rows.size(), 20u);
  // Numbers without a gap up to the last row show that the generation under way at the signal was
  // neither lost nor written in part.
  for (std::size_t i = 11; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].substr(0, rows[i].find(',')), std::to_string(i - 11));
  }
}

// Values are echoed with control characters escaped, so they can neither break the single line nor
// steer a terminal. An integer too large for the seed is reported as out of range, while
// hexadecimal, exponents and surrounding white space are reported as not decimal.
TEST_F(CliTest, CommandLineErrorsAreOneLineInTheProgramsOwnWords) {
  // Long enough to show that the message cuts a value after 40 characters, yet within the length
  // Linux allows for one argument.
  const std::string longValue(100000, '9');
  const struct {
    std::vector<std::string> arguments;
    std::string error;
  } cases[] = {
      {{"--no-such-option"}, "error: --no-such-option: unknown option\n"},
      {{"--no-such-option=3"}, "error: --no-such-option: unknown option\n"},
      {{"-x"}, "error: -x: unknown option\n"},
      {{"--"}, "error: --: unknown option\n"},
      {{"stray"}, "error: 'stray': unexpected argument\n"},
      {{"--rounds", "3", "4"}, "error: '4': unexpected argument\n"},
      {{"--quiet=yes"}, "error: --quiet: takes no value\n"},
      {{"--log"}, "error: --log: needs a value\n"},
      {{"--log", "--quiet"}, "error: --log: needs a value\n"},
      {{"--rounds", "3", "--rounds=4"}, "error: --rounds: given more than once\n"},
      {{"--seed", "0x10"}, "error: --seed: '0x10' is not a decimal integer\n"},
      {{"--seed", "\t5"}, "error: --seed: '\\t5' is not a decimal integer\n"},
      {{"--seed", "5\n"}, "error: --seed: '5\\n' is not a decimal integer\n"},
      {{"--seed", "2147483647"}, "error: --seed: '2147483647' is not in 1 to 2147483646\n"},
      {{"--seed", "99999999999"}, "error: --seed: '99999999999' is not in 1 to 2147483646\n"},
      {{"--runs", "0x2"}, "error: --runs: '0x2' is not a decimal integer\n"},
      {{"--runs", "0"}, "error: --runs: '0' is not in 1 to 1000000\n"},
      {{"--competition", "1e0"}, "error: --competition: '1e0' is not a decimal integer\n"},
      {{"--cost", "3\r\n\x1b[2J"},
       "error: --cost: '3\\r\\n\\x1b[2J' is not a valid floating point value\n"},
      {{"--rounds", longValue},
       "error: --rounds: '" + std::string(40, '9') + "\u2026' is not a valid integer value\n"},
      {{"\x1b]0;title\x07"}, "error: '\\x1b]0;title\\x07': unexpected argument\n"},
      {{"--log", "a\nb", "--groups-csv", "a\nb"},
       "error: --log and --groups-csv name the same file 'a\\nb'\n"},
  };
  for (const auto& c : cases) {
    const std::string shown = c.arguments.front().substr(0, 20);
    const Finished result = run(c.arguments);
    EXPECT_EQ(result.status, 2) << shown;
    EXPECT_EQ(result.errors, c.error) << shown;
    // An empty folder means that not even the log with the default name was made.
    EXPECT_EQ(files(), (std::map<std::string, std::string>{})) << shown;
  }
}

TEST_F(CliTest, SeedAndRunsTakeDecimalIntegers) {
  // A leading plus sign is accepted and changes nothing.
  ASSERT_EQ(run({"--rounds", "2", "--seed", "+7", "--runs", "2", "--log", "a.txt"}).status, 0);
  ASSERT_EQ(run({"--rounds", "2", "--seed", "7", "--runs", "2", "--log", "b.txt"}).status, 0);
  EXPECT_EQ(readFile(dir / "a.txt"), readFile(dir / "b.txt"));
  // Two runs of 11 header lines and two rows each.
  EXPECT_EQ(lines(readFile(dir / "a.txt")).size(), 26u);
}

// A refused run leaves every file exactly as it was and makes none.
TEST_F(CliTest, ARefusedRunLeavesEveryFileAsItWas) {
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    std::string error;
  } cases[] = {
      {"bad value",
       {"--group-size", "21"},
       2,
       "error: --group-size: Group size must be even number!\n"},
      {"unknown option", {"--colour"}, 2, "error: --colour: unknown option\n"},
      {"CSV in a missing folder",
       {"--groups-csv", "missing/g.csv"},
       1,
       "error: cannot create 'missing/g.csv': No such file or directory\n"},
      {"CSV is a folder",
       {"--groups-csv", "folder"},
       1,
       "error: cannot create 'folder': Is a directory\n"},
      {"charts folder is a file",
       {"--charts", "old.csv"},
       1,
       "error: cannot create 'old.csv/simplex.png': Not a directory\n"},
      {"charts folder under a file",
       {"--charts", "old.csv/charts"},
       1,
       "error: cannot create 'old.csv/charts/simplex.png': Not a directory\n"},
      {"log named twice",
       {"--groups-csv", "./log_property.txt"},
       2,
       "error: --log and --groups-csv name the same file './log_property.txt'\n"},
      {"CSV in use", {"--groups-csv", "old.csv"}, 1, "error: 'old.csv' is in use by another run\n"},
  };
  for (const auto& c : cases) {
    // Each case starts from the same files, so damage done by one cannot be blamed on the next.
    folder.clear();
    fs::create_directories(dir / "folder");
    std::ofstream(dir / "log_property.txt", std::ios::binary) << "an earlier run\r\n";
    std::ofstream(dir / "old.csv", std::ios::binary) << "run,generation\n1,0\n";
    // Must be taken after the files are made and before the program starts.
    const auto before = files();
    const int held = open((dir / "old.csv").c_str(), O_RDONLY);
    // flock works on a descriptor opened only for reading, so holding the lock leaves the file's
    // content alone. It is held in each case, though only the last one is refused because of it.
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    std::vector<std::string> arguments = c.arguments;
    // Should a case be accepted by mistake, three rounds end it quickly.
    arguments.insert(arguments.end(), {"--rounds", "3", "--quiet"});
    const Finished result = run(arguments);
    // Closing the descriptor gives up the lock, so it has to wait until the program has ended.
    close(held);
    EXPECT_EQ(result.status, c.status) << c.name;
    EXPECT_EQ(result.errors, c.error) << c.name;
    EXPECT_EQ(files(), before) << c.name;
  }
}

// Covers names that differ in spelling and names that differ in the file system. y.txt does not
// exist, so its cases must be settled from the paths; x.txt exists and is reached through a
// symbolic and a hard link. Chart files count too, under the names they would get in the charts
// folder.
TEST_F(CliTest, OneFileNamedTwiceIsRefusedBeforeAnythingIsWritten) {
  std::ofstream(dir / "x.txt") << "kept\n";
  fs::create_symlink("x.txt", dir / "link.txt");
  fs::create_hard_link(dir / "x.txt", dir / "hard.txt");
  fs::create_directories(dir / "sub");
  fs::create_directory_symlink("sub", dir / "sublink");
  const struct {
    std::vector<std::string> arguments;
    const char* error;
  } cases[] = {
      {{"--log", "y.txt", "--groups-csv", "./y.txt"},
       "error: --log and --groups-csv name the same file './y.txt'\n"},
      {{"--log", "sub/../y.txt", "--groups-csv", "y.txt"},
       "error: --log and --groups-csv name the same file 'y.txt'\n"},
      {{"--log", "sublink/y.txt", "--groups-csv", "sub/y.txt"},
       "error: --log and --groups-csv name the same file 'sub/y.txt'\n"},
      {{"--log", "x.txt", "--groups-csv", "link.txt"},
       "error: --log and --groups-csv name the same file 'link.txt'\n"},
      {{"--log", "hard.txt", "--groups-csv", "x.txt"},
       "error: --log and --groups-csv name the same file 'x.txt'\n"},
      {{"--log", "charts/strategies.png", "--charts", "charts"},
       "error: --log and --charts name the same file 'charts/strategies.png'\n"},
      {{"--groups-csv", "c/simplex.png", "--charts", "./c/"},
       "error: --groups-csv and --charts name the same file './c/simplex.png'\n"},
  };
  // One snapshot serves all cases because none may change anything.
  const auto before = files();
  for (const auto& c : cases) {
    const Finished result = run(c.arguments);
    EXPECT_EQ(result.status, 2) << c.error;
    EXPECT_EQ(result.errors, c.error);
    EXPECT_EQ(files(), before) << c.error;
  }
}

TEST_F(CliTest, AFileInUseByAnotherRunIsLeftAlone) {
  const struct {
    const char* held;
    std::vector<std::string> arguments;
  } cases[] = {
      {"log_property.txt", {"--groups-csv", "g.csv"}},
      {"g.csv", {"--groups-csv", "g.csv"}},
      {"charts/group-bars.png", {"--groups-csv", "g.csv", "--charts", "charts"}},
  };
  for (const auto& c : cases) {
    // The same three files are laid out afresh for each case, and only the lock moves from one to
    // the next.
    folder.clear();
    fs::create_directories(dir / "charts");
    for (const char* name : {"log_property.txt", "g.csv", "charts/group-bars.png"}) {
      std::ofstream(dir / name, std::ios::binary) << "earlier\r\n";
    }
    const auto before = files();
    const int held = open((dir / c.held).c_str(), O_RDONLY);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    std::vector<std::string> arguments = c.arguments;
    arguments.insert(arguments.end(), {"--rounds", "3", "--quiet"});
    const Finished result = run(arguments);
    close(held);
    EXPECT_EQ(result.status, 1) << c.held;
    EXPECT_EQ(result.errors, std::string("error: '") + c.held + "' is in use by another run\n");
    // This covers the free files as well: none of them may have been emptied by the time the held
    // one was found.
    EXPECT_EQ(files(), before) << c.held;
  }
}

// The lock is held for the whole run: a second run on the same log is refused meanwhile.
TEST_F(CliTest, ARunHoldsItsLogUntilItEnds) {
  ChildProcess first = start({"--rounds", "100000000", "--quiet"});
  ASSERT_TRUE(waitForLines(dir / "log_property.txt", 20));
  // The second run gets an empty log that it can open, so its refusal comes from the CSV, the file
  // that the first run holds.
  std::ofstream(dir / "other.txt");
  const Finished second = run("--rounds 3 --log other.txt --groups-csv log_property.txt");
  // Ends the first run before the results are checked, as it would otherwise go on far beyond the
  // test.
  first.signal(SIGINT);
  EXPECT_EQ(first.wait(), 130);
  EXPECT_EQ(second.status, 1);
  EXPECT_EQ(second.errors, "error: 'log_property.txt' is in use by another run\n");
  // Not even the header may reach the second run's own log.
  EXPECT_EQ(readFile(dir / "other.txt"), "");
  expectWholeRows(readFile(dir / "log_property.txt"));
}

TEST_F(CliTest, AFailedWriteEndsTheRunWithStatusOne) {
  fs::create_directories(dir / "full");
  // /dev/full can be opened but fails each write with "No space left on device", so the error
  // arises while writing, not while creating. The link brings that failure to one chart alone.
  fs::create_symlink("/dev/full", dir / "full" / "average-payoff.png");
  const struct {
    std::vector<std::string> arguments;
    const char* error;
  } cases[] = {
      {{"--log", "/dev/full"}, "error: cannot write '/dev/full': No space left on device\n"},
      {{"--groups-csv", "/dev/full", "--log", "/dev/null"},
       "error: cannot write '/dev/full': No space left on device\n"},
      {{"--charts", "full", "--log", "/dev/null"},
       "error: cannot write 'full/average-payoff.png': No space left on device\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments = c.arguments;
    // The cases that test another output send the log to /dev/null, where its writes succeed and
    // cannot cause the error first.
    arguments.insert(arguments.end(), {"--rounds", "3", "--quiet"});
    const Finished result = run(arguments);
    EXPECT_EQ(result.status, 1) << c.error;
    EXPECT_EQ(result.errors, c.error);
  }
}

// A file that reaches the size limit mid-row keeps only whole rows: the row that did not fit
// is cut back out.
TEST_F(CliTest, AFileThatFillsUpKeepsWholeRows) {
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    const char* error;
  } cases[] = {
      {"log", {"--log", "log.txt"}, "error: cannot write 'log.txt': File too large\n"},
      {"CSV",
       {"--log", "/dev/null", "--groups-csv", "g.csv"},
       "error: cannot write 'g.csv': File too large\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments = c.arguments;
    arguments.insert(arguments.end(), {"--rounds", "1000", "--quiet"});
    // Runs in the child, so the limit and the ignored signal do not touch the test program. Both
    // survive exec and reach the command line.
    ChildProcess child = start(arguments, [] {
      // By default this signal kills a process that writes past its limit. Ignored, it lets the
      // write fail with "File too large", which the program can report.
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{5000, 5000};
      setrlimit(RLIMIT_FSIZE, &limit);
    });
    EXPECT_EQ(child.wait(), 1) << c.name;
    EXPECT_EQ(child.errors(), c.error);
  }
  const std::string log = readFile(dir / "log.txt");
  // The log must be nearly full, less only the row that was cut back, so that stopping far too
  // early would fail as well.
  EXPECT_GT(log.size(), 4900u);
  EXPECT_LE(log.size(), 5000u);
  expectWholeRows(log);
  const std::string csv = readFile(dir / "g.csv");
  // The lower bound is looser than the log's because the CSV is cut back to a whole generation: 25
  // rows may be missing rather than one.
  EXPECT_GT(csv.size(), 2500u);
  expectWholeGenerations(csv);
}

TEST_F(CliTest, StopSignalsAtPointsOfARunsLife) {
  const struct {
    const char* name;
    int signal;
    bool beforeStart;
    // 128 plus the signal's number: 2 for SIGINT, 15 for SIGTERM.
    int status;
  } cases[] = {
      {"Ctrl-C before main", SIGINT, true, 130},
      {"SIGTERM before main", SIGTERM, true, 143},
      {"Ctrl-C during the run", SIGINT, false, 130},
      {"SIGTERM during the run", SIGTERM, false, 143},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    folder.clear();
    std::ofstream(dir / "log_property.txt", std::ios::binary) << "an earlier run\r\n";
    const auto before = files();
    // A signal sent before the program could handle it waits, blocked, until main.
    const int signal = c.signal;
    ChildProcess child = start({"--rounds", "100000000", "--quiet", "--groups-csv", "g.csv"}, [&] {
      // The function is called in the child for each case but leaves those signalled during the
      // run alone.
      if (!c.beforeStart) return;
      sigset_t blocked;
      sigemptyset(&blocked);
      sigaddset(&blocked, signal);
      // Blocking must come before raise, or the signal would end the child on the spot. A blocked
      // signal stays pending, and both the mask and the pending signal carry over exec.
      sigprocmask(SIG_BLOCK, &blocked, nullptr);
      raise(signal);
    });
    if (!c.beforeStart) {
      // Without this wait the signal could arrive before any row was written, which is what the
      // other two cases cover.
      ASSERT_TRUE(waitForLines(dir / "log_property.txt", 20));
      child.signal(c.signal);
    }
    EXPECT_EQ(child.wait(), c.status);
    EXPECT_EQ(child.errors(), "");
    if (c.beforeStart) {
      // A stop that was already pending leaves the earlier log unchanged and makes no CSV.
      EXPECT_EQ(files(), before);
    } else {
      expectWholeRows(readFile(dir / "log_property.txt"));
      expectWholeGenerations(readFile(dir / "g.csv"));
    }
  }
}

// Whether the child works on for `work` more processor time rather than ending.
[[nodiscard]] bool worksOn(ChildProcess& child, std::chrono::nanoseconds work) {
  // Checked first, so that the processor time is asked of a child that was still running.
  if (child.exited()) return false;
  // Processor time is used because a busy machine can let real time pass without the child doing
  // any work.
  const auto until = child.cpuTime() + work;
  // The wait also ends when the child exits, so that a finished program does not hold up the test.
  // The last check tells the two outcomes apart.
  return waitUntil([&] { return child.exited() || child.cpuTime() >= until; }) && !child.exited();
}

// A second Ctrl-C does not wait for a generation that takes minutes.
TEST_F(CliTest, ASecondCtrlCEndsTheProgramAtOnce) {
  // With this many games, the first generation lasts far longer than the test.
  ChildProcess child = start({"--rounds", "10", "--games", "2000000000", "--quiet"});
  // 11 lines are the header alone: no generation has been written yet.
  ASSERT_TRUE(waitForLines(dir / "log_property.txt", 11));
  // From the header to the first generation's games takes the program microseconds of its
  // own time: once it has worked a tenth of a second more, the games are under way.
  ASSERT_TRUE(worksOn(child, 100ms)) << "the run ended before its first generation's games";
  child.signal(SIGINT);
  // The first Ctrl-C lets the generation go on: the program works on, it does not end.
  ASSERT_TRUE(worksOn(child, 100ms)) << "the first Ctrl-C ended the generation";
  child.signal(SIGINT);
  EXPECT_EQ(child.wait(), 130);
  const std::string log = readFile(dir / "log_property.txt");
  // Still only the header: the generation that was broken off leaves no row.
  EXPECT_EQ(lines(log).size(), 11u);
  expectWholeRows(log);
}

// Even a kill that cannot be handled leaves whole lines in both files.
// A write that SIGKILL interrupts ends at the end of the last page the kernel copied, so a
// killed program may leave the last line cut, but only there: on a 4 KiB page boundary.
// Drops such a tail, so that the rest can be checked as whole lines.
std::string withoutPageCutTail(const std::string& text) {
  constexpr std::size_t kPage = 4096;
  // Text that ends with a line break has no cut tail and is returned whole.
  if (text.empty() || text.back() == '\n') return text;
  // Reports a wrong cut without stopping, so the caller still checks the lines that remain.
  EXPECT_EQ(text.size() % kPage, 0u) << "a line is cut elsewhere than at a page's end";
  // Keeps the text up to and including the last line break: of 8192 characters with the last break
  // at index 8150, the first 8151 stay. Without any break, rfind gives npos, adding 1 wraps to 0
  // and the result is empty.
  return text.substr(0, text.rfind('\n') + 1);
}

// The CSV's lines are whole rows of seven fields.
void expectWholeCsvLines(const std::string& csv) {
  std::size_t start = 0;
  // Walks from break to break and ignores whatever follows the last one, so the caller has to deal
  // with a cut tail first. The column line is checked like the rows, as it has seven fields too.
  for (std::size_t stop; (stop = csv.find('\n', start)) != std::string::npos; start = stop + 1) {
    const std::string line = csv.substr(start, stop - start);
    EXPECT_EQ(std::count(line.begin(), line.end(), ','), 6) << line;
  }
}

TEST_F(CliTest, SigkillLeavesWholeLines) {
  // Kills the program at different file lengths: 15 lines are the header and four rows, while the
  // larger counts let the files grow before the kill.
  for (const std::size_t rows : {15u, 200u, 1500u}) {
    folder.clear();
    ChildProcess child = start({"--rounds", "100000000", "--quiet", "--groups-csv", "g.csv"});
    ASSERT_TRUE(waitForLines(dir / "log_property.txt", rows));
    child.signal(SIGKILL);
    // The process must have died from the signal itself, unlike the handled stops, which exit with
    // 130 or 143.
    EXPECT_EQ(child.wait(), ExitStatus::killedBy(SIGKILL));
    expectWholeRows(withoutPageCutTail(readFile(dir / "log_property.txt")));
    // Asks for whole lines, not whole generations: SIGKILL gives the program no chance to cut an
    // unfinished generation back out.
    expectWholeCsvLines(withoutPageCutTail(readFile(dir / "g.csv")));
  }
}

}  // namespace
