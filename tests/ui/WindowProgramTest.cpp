// The desktop program from its command line: refusals before any window, and a replayed run
// of a sweep writing quillmere-cli's log byte for byte, whether started by hand, from export's
// line or by quillmere-sweep replay.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/FileText.h"
#include "support/SqliteFile.h"
#include "support/TempFolder.h"
#include "support/Waiting.h"

namespace {

namespace fs = std::filesystem;
using quillmere::test::argumentsOf;
using quillmere::test::ChildProcess;
using quillmere::test::Finished;
using quillmere::test::readFile;
using quillmere::test::waitUntil;

// Runs 0-3 play the punishment game, 4-7 the property game; run = point * 2 + replicate.
constexpr const char* kSweep = R"(generations = 150
replicates = 2
seed = 77
[parameters]
game = ["punishment", "property"]
competition = [0, 3]
migration = 0.25
groups = 6
group-size = 8
)";

// The sweep runs once for the whole suite. Each test then works on its own copy of the resulting
// database in its own folder, so a test may edit the copy or leave logs behind without affecting
// the next one. Programs run to completion get no display, while windows are started with one on
// the offscreen platform.
class WindowProgramTest : public ::testing::Test {
 protected:
  // Two games times two competition values give four points, and two replicates of each give runs
  // 0 to 7, the numbers the tests rely on.
  static void SetUpTestSuite() {
    folder_ = new quillmere::test::TempFolder;
    quillmere::test::writeFile(folder_->path() / "s.toml", kSweep);
    ASSERT_EQ(
        quillmere::test::run(QUILLMERE_SWEEP, {"run", "s.toml", "--db", "r.sqlite", "--quiet"},
                             {.folder = folder_->path()})
            .status,
        0);
  }
  static void TearDownTestSuite() { delete folder_; }

  void SetUp() override { fs::copy_file(folder_->path() / "r.sqlite", dir / "r.sqlite"); }

  // Runs the program to its end inside the test's folder, so relative names such as r.sqlite
  // resolve there. Both display variables are empty.
  Finished run(const std::string& program, const std::vector<std::string>& arguments) const {
    return quillmere::test::run(program, arguments, {.folder = dir, .environment = kNoDisplay});
  }

  // The log quillmere-cli writes for the line export --command prints for the run.
  std::string cliLog(int run) const {
    // The parameter `run` hides the member function of that name, hence `this->`.
    const std::string line =
        this->run(QUILLMERE_SWEEP, {"export", "r.sqlite", "--command", std::to_string(run)}).output;
    std::vector<std::string> arguments = argumentsOf(line);
    EXPECT_EQ(arguments.front(), QUILLMERE_CLI);
    // The first word is the program, which is passed separately, so only the rest may remain as
    // arguments.
    arguments.erase(arguments.begin());
    arguments.push_back("--quiet");
    EXPECT_EQ(this->run(QUILLMERE_CLI, arguments).status, 0);
    return readFile(dir / ("run-" + std::to_string(run) + ".log"));
  }

  // Starts a program that opens the window on the offscreen platform, waits until its log is
  // `expected`, and ends it.
  ::testing::AssertionResult windowLogBecomes(const std::string& program,
                                              const std::vector<std::string>& arguments,
                                              const std::string& expected) const {
    // One test calls this several times with the same expected text. A log left by the previous
    // call would satisfy the wait at once, whatever the new program did.
    fs::remove(dir / "log_property.txt");
    ChildProcess window(
        program, arguments,
        {.folder = dir, .environment = {"QT_QPA_PLATFORM=offscreen", "DISPLAY=:quillmere-test"}});
    // Comparing the whole file on every poll lets a log that is still being written count as not
    // ready yet; only the complete text ends the wait early.
    const bool written = waitUntil([&] { return readFile(dir / "log_property.txt") == expected; });
    if (written) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "log of " << program << ":\n"
                                         << readFile(dir / "log_property.txt") << window.errors();
  }

  // Static because the suite's set-up and tear-down run without a fixture object; they create and
  // delete it, and each SetUp only reads from it.
  static inline quillmere::test::TempFolder* folder_ = nullptr;
  const quillmere::test::TempFolder testFolder;
  // Must stay below testFolder: members are initialised in declaration order, and this one reads
  // the folder's path.
  const fs::path dir = testFolder.path();
  const std::vector<std::string> kNoDisplay{"DISPLAY=", "WAYLAND_DISPLAY="};
};

TEST_F(WindowProgramTest, RefusalsAreOneLineBeforeAnyWindow) {
  quillmere::test::writeFile(dir / "notes.txt", "not a database\n");
  fs::copy_file(dir / "r.sqlite", dir / "edited.sqlite");
  // Each edit spoils both runs of its point: point 0 holds runs 0 and 1, point 1 runs 2 and 3,
  // point 2 runs 4 and 5. The cases below replay runs 1, 2 and 4, one for each edit.
  quillmere::test::executeSql(dir / "edited.sqlite",
                              "UPDATE points SET groups = 30 WHERE point = 0;"
                              "UPDATE points SET value = 2.5 WHERE point = 1;"
                              "UPDATE points SET game = 'chess' WHERE point = 2;");
  struct Case {
    std::vector<std::string> arguments;
    const char* errors;
  };
  // Run 8 is the first number past the sweep's last run, 3 * 2 + 1 = 7.
  const Case cases[] = {
      {{"--groups", "30"}, "error: --groups: Number of groups must be between 1 and 25!\n"},
      {{"--migration", "a lot"},
       "error: --migration: 'a lot' is not a valid floating point value\n"},
      {{"--competition", "5"}, "error: --competition: '5' is not in 0 to 4\n"},
      {{"--game", "chess"}, "error: --game: 'chess' is not punishment or property\n"},
      {{"--seed", "0"}, "error: --seed: '0' is not in 1 to 2147483646\n"},
      {{"--speed", "3"}, "error: --speed: unknown option\n"},
      {{"--run=yes"}, "error: --run: takes no value\n"},
      {{"--replay", "r.sqlite"}, "error: --replay: needs 2 values\n"},
      {{"--replay", "r.sqlite", "two"}, "error: --replay: 'two' is not a decimal integer\n"},
      {{"--replay", "r.sqlite", "1", "--seed", "3"},
       "error: --seed: cannot be given with --replay\n"},
      {{"--replay", "r.sqlite", "8"}, "error: --replay: run 8 is not in r.sqlite\n"},
      {{"--replay", "missing.sqlite", "0"}, "error: --replay: missing.sqlite does not exist\n"},
      {{"--replay", "notes.txt", "0"},
       "error: --replay: notes.txt is not a Quillmere sweep database\n"},
      {{"--replay", "edited.sqlite", "1"},
       "error: --replay: run 1 of edited.sqlite: --groups: Number of groups must be between 1 "
       "and 25!\n"},
      {{"--replay", "edited.sqlite", "2"},
       "error: --replay: run 2 of edited.sqlite: --value: '2.5' cannot be shown exactly in its "
       "box\n"},
      {{"--replay", "edited.sqlite", "4", "--run"},
       "error: --replay: run 4 of edited.sqlite: --game: 'chess' is not punishment or property\n"},
  };
  for (const Case& c : cases) {
    // No display at all: a window that opened would end the program otherwise.
    const Finished finished = run(QUILLMERE_WINDOW, c.arguments);
    EXPECT_EQ(finished.status, 2) << c.arguments.front();
    EXPECT_EQ(finished.errors, c.errors);
    EXPECT_EQ(finished.output, "");
    // The folder is new for this test, so a log here could only come from a case that got as far
    // as running, which matters most for the one that passes --run.
    EXPECT_FALSE(fs::exists(dir / "log_property.txt")) << c.errors;
  }
  // The sweep program refuses the same runs in its own words, starting nothing.
  const Finished unknown = run(QUILLMERE_SWEEP, {"replay", "r.sqlite", "8"});
  EXPECT_EQ(unknown.status, 2);
  // Same reason as the window's refusal, but without the "--replay: " prefix, since replay is a
  // subcommand here.
  EXPECT_EQ(unknown.errors, "error: run 8 is not in r.sqlite\n");
  const Finished inexact = run(QUILLMERE_SWEEP, {"replay", "edited.sqlite", "2"});
  EXPECT_EQ(inexact.status, 2);
  EXPECT_EQ(inexact.errors,
            "error: run 2 of edited.sqlite: --value: '2.5' cannot be shown exactly in its box\n");
}

TEST_F(WindowProgramTest, WithoutDisplayReplayPrintsTheWindowsLine) {
  const Finished printed = run(QUILLMERE_SWEEP, {"replay", "r.sqlite", "5", "--run"});
  EXPECT_EQ(printed.status, 0);
  // The database name and --run must come back as they were given, behind the window program's
  // path.
  EXPECT_EQ(printed.output, std::string(QUILLMERE_WINDOW) + " --replay r.sqlite 5 --run\n");
  EXPECT_EQ(printed.errors, "");
}

// Runs 1 and 6: a punishment and a property run, each with its group war.
TEST_F(WindowProgramTest, ReplayedRunWritesTheLogOfQuillmereCli) {
  // Run 1 is point 0, replicate 1; run 6 is point 3, replicate 0.
  for (const int r : {1, 6}) {
    const std::string expected = cliLog(r);
    // At least 20 bytes for each of the 150 generations, so more than 3000 in all. Without this an
    // empty or cut-off log could match an equally empty one and prove nothing.
    ASSERT_GT(expected.size(), 150u * 20u) << "run " << r;
    const std::string number = std::to_string(r);
    EXPECT_TRUE(
        windowLogBecomes(QUILLMERE_WINDOW, {"--replay", "r.sqlite", number, "--run"}, expected));

    std::string line =
        run(QUILLMERE_SWEEP, {"export", "r.sqlite", "--command", number, "--window"}).output;
    std::vector<std::string> arguments = argumentsOf(line);
    // Fatal, because the next line drops this word and the rest is handed to the window program.
    ASSERT_EQ(arguments.front(), QUILLMERE_WINDOW) << line;
    arguments.erase(arguments.begin());
    // The exported line spells out the run's options; --run is added so that the window starts
    // without anyone pressing a button.
    arguments.push_back("--run");
    EXPECT_TRUE(windowLogBecomes(QUILLMERE_WINDOW, arguments, expected));

    // With a display the sweep program becomes the window.
    EXPECT_TRUE(
        windowLogBecomes(QUILLMERE_SWEEP, {"replay", "r.sqlite", number, "--run"}, expected));
  }
}

}  // namespace
