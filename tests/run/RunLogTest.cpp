// The run log's file life, header and number formatting.
#include <gtest/gtest.h>

#include <memory>

#include "DefaultLogHeader.h"
#include "run/RunLog.h"
#include "support/FileText.h"
#include "support/TempFolder.h"

namespace quillmere {
namespace {

using test::readFile;
using testing::defaultHeader;

// A new folder for each test, declared before path because path is built from it.
class RunLogTest : public ::testing::Test {
 protected:
  const test::TempFolder folder;
  const std::filesystem::path path = folder.path() / "log.txt";
};

// The file is emptied on opening, before anything is written.
TEST_F(RunLogTest, OpeningEmptiesAnEarlierFile) {
  test::writeFile(path, "an earlier run");
  RunLog log(path.string());
  EXPECT_EQ(log.state(), RunLog::State::Open);
  EXPECT_EQ(readFile(path), "");
}

TEST_F(RunLogTest, HeaderOfTheDefaultParameters) {
  RunLog log(path.string());
  log.writeLogHeader(RunParameters{});
  EXPECT_EQ(readFile(path), defaultHeader());
}

// Six significant digits, not six decimals: 1234567 becomes 1.23457e+06, and 0.1 + 0.2, which is
// slightly above 0.3 as a double, prints as 0.3. Trailing zeros are dropped.
TEST_F(RunLogTest, NumbersInGeneralFormatWithSixDigits) {
  RunLog log(path.string());
  log.writeLogRow(0, 1.0, 0.25, 1.0 / 3.0);
  log.writeLogRow(12, 2.5e-05, 0.0, 1234567.0);
  log.writeLogRow(-1, 0.2, 1e-05, 0.1 + 0.2);
  EXPECT_EQ(readFile(path),
            "0,1,0.25,0.333333\r\n"
            "12,2.5e-05,0,1.23457e+06\r\n"
            "-1,0.2,1e-05,0.3\r\n");
}

// The file is read while the log is still open, so a row kept in a buffer until closing would fail
// here.
TEST_F(RunLogTest, EveryLineIsInTheFileAsSoonAsItEnds) {
  RunLog log(path.string());
  log.writeLogRow(0, 0.5, 0.25, 0.25);
  EXPECT_EQ(readFile(path), "0,0.5,0.25,0.25\r\n");
}

// Closing twice is allowed, and later rows and headers are dropped without changing the state.
TEST_F(RunLogTest, WritesAfterClosingAreDiscarded) {
  RunLog log(path.string());
  log.writeLogRow(0, 0.5, 0.25, 0.25);
  log.closeLog();
  log.closeLog();
  log.writeLogRow(1, 0.5, 0.25, 0.25);
  log.writeLogHeader(RunParameters{});
  EXPECT_EQ(log.state(), RunLog::State::Closed);
  EXPECT_EQ(readFile(path), "0,0.5,0.25,0.25\r\n");
}

// The constructor reports the failure through state() and does not throw. Writing and closing are
// still allowed, do not turn Failed into Closed, and do not create the missing folder.
TEST_F(RunLogTest, AFileThatCannotBeCreatedLeavesTheLogFailed) {
  const auto missing = folder.path() / "missing-folder" / "log.txt";
  RunLog log(missing.string());
  EXPECT_EQ(log.state(), RunLog::State::Failed);
  log.writeLogHeader(RunParameters{});
  log.closeLog();
  EXPECT_EQ(log.state(), RunLog::State::Failed);
  EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(RunLogTest, AFailedWriteIsReportedAndLaterWritesAreDiscarded) {
  // On Linux this device opens normally and refuses each write with "no space left", so opening
  // succeeds and the first write fails.
  RunLog log("/dev/full");
  EXPECT_EQ(log.state(), RunLog::State::Open);
  log.writeLogHeader(RunParameters{});
  EXPECT_EQ(log.state(), RunLog::State::WriteFailed);
  EXPECT_EQ(log.problem(), "cannot write '/dev/full': No space left on device");
  log.writeLogRow(0, 0.5, 0.25, 0.25);
  log.closeLog();
  // Closing must not cover up the failure: the state stays WriteFailed.
  EXPECT_EQ(log.state(), RunLog::State::WriteFailed);
}

TEST_F(RunLogTest, AFileHeldByAnotherLogIsLeftAsItIs) {
  // Held by pointer so that the first log can be destroyed in the middle of the test.
  auto first = std::make_unique<RunLog>(path.string());
  first->writeLogRow(0, 0.5, 0.25, 0.25);
  RunLog second(path.string());
  EXPECT_EQ(second.state(), RunLog::State::Failed);
  EXPECT_TRUE(second.inUse());
  EXPECT_EQ(second.problem(),
            std::string("'").append(path.string()) + "' is in use by another run");
  second.writeLogRow(7, 0.5, 0.25, 0.25);
  // The second log neither emptied the file on opening nor added its row 7.
  EXPECT_EQ(readFile(path), "0,0.5,0.25,0.25\r\n");

  // Destroying the first log frees the file, so the third can open it and empties it as usual.
  first.reset();
  RunLog third(path.string());
  EXPECT_EQ(third.state(), RunLog::State::Open);
  EXPECT_FALSE(third.inUse());
  EXPECT_EQ(readFile(path), "");
}

// The reason given by the system is part of the message, and inUse() stays false, which tells this
// failure from a file held by another run.
TEST_F(RunLogTest, AFileThatCannotBeCreatedSaysWhy) {
  const auto missing = folder.path() / "missing-folder" / "log.txt";
  RunLog log(missing.string());
  EXPECT_FALSE(log.inUse());
  EXPECT_EQ(log.problem(), "cannot create '" + missing.string() + "': No such file or directory");
}

}  // namespace
}  // namespace quillmere
