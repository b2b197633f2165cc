// The run driver: what a run writes and shows, stopping, nesting, and runs in sequence.
#include <gtest/gtest.h>

#include <array>
#include <sstream>

#include "DefaultLogHeader.h"
#include "FakeHost.h"
#include "driver/RunDriver.h"
#include "support/FileText.h"
#include "support/TempFolder.h"

namespace quillmere {
namespace {

using test::readFile;
using testing::defaultHeader;
using testing::FakeHost;

class RunDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log = std::make_unique<RunLog>(path.string());
    driver = std::make_unique<RunDriver>(host, *log, rng);
    // The driver reads the host's texts when a run starts, so setting them after its construction
    // still counts. Four generations replace the default 10000.
    host.set("rounds", "4");
  }

  // Splits the log at its CRLF ends. For "a\r\nb\r\n" the start moves 0, 3, 6 and stops at the
  // file's size; any other stop means an unterminated last line. An empty file gives no lines.
  std::vector<std::string> lines() const {
    std::vector<std::string> result;
    const std::string content = readFile(path);
    std::size_t start = 0;
    for (std::size_t end; (end = content.find("\r\n", start)) != std::string::npos;
         start = end + 2) {
      result.push_back(content.substr(start, end - start));
    }
    EXPECT_EQ(start, content.size()) << "the file ends inside a line";
    return result;
  }

  // Members are destroyed in reverse order: the driver goes before the log, generator and host it
  // refers to, and the folder goes last. The path is built from the folder, so it must follow it.
  const test::TempFolder folder;
  const std::filesystem::path path = folder.path() / "log_property.txt";
  FakeHost host;
  Random rng;
  std::unique_ptr<RunLog> log;
  std::unique_ptr<RunDriver> driver;
};

TEST_F(RunDriverTest, AShortRunWritesHeaderAndOneRowPerGeneration) {
  EXPECT_EQ(driver->runSimulation(), RunDriver::Outcome::Finished);
  const auto rows = lines();
  // The header takes 11 lines, so generation g is at index 11 + g.
  ASSERT_EQ(rows.size(), 11u + 4u);
  EXPECT_EQ(readFile(path).substr(0, defaultHeader().size()), defaultHeader());
  for (int g = 0; g < 4; ++g) {
    EXPECT_EQ(rows[11 + g].substr(0, 2), std::to_string(g) + ",");
    EXPECT_EQ(std::count(rows[11 + g].begin(), rows[11 + g].end(), ','), 3);
  }
  EXPECT_EQ(host.progressMinimum, 0);
  EXPECT_EQ(host.progressMaximum, 4);
  // The position is the index of the current generation, so a finished run of 4 stops at 3, below
  // the maximum.
  EXPECT_EQ(host.progress, 3);
  EXPECT_FALSE(host.runEnabled);
  EXPECT_EQ(host.clears, 1);
  EXPECT_EQ(host.drawn, (std::vector<std::int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(host.eventPasses, 4);
  EXPECT_FALSE(driver->running());
}

TEST_F(RunDriverTest, RowsCarryTheMeanOfTheGroupsSharesInTheOrderGrabberSharerPunisher) {
  struct CapturingHost : FakeHost {
    void drawGeneration(const GroupArray& groups, std::int32_t, std::int32_t, std::int32_t,
                        const StrategySums&) override {
      // Copies the groups as they are drawn, so the row can be recomputed from the same shares
      // after the run.
      last = {groups[0], groups[1]};
    }
    std::array<CGroup, 2> last;
  } capturing;
  capturing.set("rounds", "1");
  capturing.set("groups", "2");
  RunDriver twoGroups(capturing, *log, rng);
  twoGroups.runSimulation();

  const auto& [a, b] = capturing.last;
  std::ostringstream expected;
  expected << "0," << (a.freqGrabber + b.freqGrabber) / 2 << ','
           << (a.freqSharer + b.freqSharer) / 2 << ',' << (a.freqPunisher + b.freqPunisher) / 2;
  // With equal shares, swapped columns would go unnoticed.
  EXPECT_NE(a.freqGrabber, a.freqSharer);
  EXPECT_EQ(lines().back(), expected.str());
}

TEST_F(RunDriverTest, ZeroGenerationsBuildTheGroupsAndWriteOnlyTheHeader) {
  host.set("rounds", "0");
  EXPECT_EQ(driver->runSimulation(), RunDriver::Outcome::Finished);
  EXPECT_EQ(lines().size(), 11u);
  EXPECT_TRUE(host.drawn.empty());
  Random expected;
  // Building the groups takes one draw per member, 25 * 20 = 500; equal states show that nothing
  // else was drawn.
  for (int i = 0; i < 25 * 20; ++i) expected.Uniform01();
  EXPECT_EQ(rng.state(), expected.state());
}

TEST_F(RunDriverTest, StopEndsTheRunAtItsLastCompletedGeneration) {
  host.onEvents = [&](int pass) {
    // Pass 3 belongs to generation 2. Its progress is already shown, but its row is not yet
    // written, so the log ends with generation 1.
    if (pass == 3) driver->requestStop();
  };
  EXPECT_EQ(driver->runSimulation(), RunDriver::Outcome::Stopped);
  const auto rows = lines();
  ASSERT_EQ(rows.size(), 11u + 2u);
  EXPECT_EQ(rows.back().substr(0, 2), "1,");
  EXPECT_EQ(host.progress, 2);
}

TEST_F(RunDriverTest, FlagsSetBeforeARunAreClearedAtItsStart) {
  driver->requestStop();
  driver->setSlowMode(true);
  EXPECT_EQ(driver->runSimulation(), RunDriver::Outcome::Finished);
  EXPECT_FALSE(driver->slowMode());
  EXPECT_EQ(lines().size(), 15u);
}

TEST_F(RunDriverTest, ARunRequestDuringARunStartsNothing) {
  std::vector<RunDriver::Outcome> nested;
  host.onEvents = [&](int pass) {
    // The request comes from inside the outer run's event pass, as a button press would. It must
    // return without clearing the display or adding a header.
    if (pass == 2) nested.push_back(driver->runSimulation());
  };
  EXPECT_EQ(driver->runSimulation(), RunDriver::Outcome::Finished);
  EXPECT_EQ(nested, std::vector<RunDriver::Outcome>{RunDriver::Outcome::AlreadyRunning});
  EXPECT_EQ(lines().size(), 15u);
  EXPECT_EQ(host.clears, 1);
}

TEST_F(RunDriverTest, TwoRunsAppendTheirLogsAndContinueTheGenerator) {
  driver->runSimulation();
  driver->runSimulation();
  const auto rows = lines();
  ASSERT_EQ(rows.size(), 2u * 15u);
  EXPECT_EQ(rows[15], "Number of Groups: 25");
  // Each run logs 15 lines, so the second run's rows start at 15 + 11 = 26. Its parameters are the
  // same; the rows differ because the generator carries on from the first run.
  const std::vector<std::string> first(rows.begin() + 11, rows.begin() + 15);
  const std::vector<std::string> second(rows.begin() + 26, rows.end());
  EXPECT_NE(first, second);
}

TEST_F(RunDriverTest, ARefusedRunWritesNothingAndAGoodOneAfterItIsLogged) {
  host.set("group-size", "21");
  EXPECT_EQ(driver->runSimulation(), RunDriver::Outcome::Refused);
  EXPECT_EQ(readFile(path), "");
  // The refusal comes before any draw, and the progress range still has the fake host's initial
  // -1.
  EXPECT_EQ(rng.state(), Random::kStartState);
  EXPECT_TRUE(host.runEnabled);
  EXPECT_EQ(host.clears, 0);
  EXPECT_EQ(host.progressMaximum, -1);

  host.set("group-size", "20");
  EXPECT_EQ(driver->runSimulation(), RunDriver::Outcome::Finished);
  EXPECT_EQ(lines().size(), 15u);
}

TEST_F(RunDriverTest, TheFirstRunRepeatsForTheSameParameters) {
  driver->runSimulation();
  const std::string first = readFile(path);

  const auto otherPath = path.parent_path() / "again.txt";
  RunLog otherLog(otherPath.string());
  // A new generator starts from the same state as the fixture's, so equal parameters must give the
  // same log byte for byte.
  Random otherRng;
  FakeHost otherHost;
  otherHost.set("rounds", "4");
  RunDriver other(otherHost, otherLog, otherRng);
  other.runSimulation();
  EXPECT_EQ(readFile(otherPath), first);
}

TEST_F(RunDriverTest, TheGameModeIsAskedBeforeEveryPassOfGames) {
  struct CountingHost : FakeHost {
    GameMode gameMode() const override {
      ++asked;
      return GameMode::Property;
    }
    mutable int asked = 0;
  } counting;
  counting.set("rounds", "3");
  RunDriver countingDriver(counting, *log, rng);
  countingDriver.runSimulation();
  // 3 generations of 25 groups with 5 games each make 375 questions; asking once per run or per
  // generation would give 1 or 3.
  EXPECT_EQ(counting.asked, 3 * 25 * 5);
}

}  // namespace
}  // namespace quillmere
