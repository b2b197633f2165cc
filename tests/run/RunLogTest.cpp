// The run log's file life, header and number formatting.
#include <gtest/gtest.h>

#include <memory>

#include "LogFile.h"
#include "run/RunLog.h"

namespace quillmere {
namespace {

using testing::defaultHeader;
using testing::freshTestDirectory;
using testing::readFile;

TEST(RunLog, OpeningEmptiesAnEarlierFile) {
  const auto path = freshTestDirectory() / "log_property.txt";
  std::ofstream(path) << "an earlier run";
  RunLog log(path.string());
  EXPECT_EQ(log.state(), RunLog::State::Open);
  EXPECT_EQ(readFile(path), "");
}

TEST(RunLog, HeaderOfTheDefaultParameters) {
  const auto path = freshTestDirectory() / "log.txt";
  RunLog log(path.string());
  log.writeLogHeader(RunParameters{});
  EXPECT_EQ(readFile(path), defaultHeader());
}

TEST(RunLog, NumbersInGeneralFormatWithSixDigits) {
  const auto path = freshTestDirectory() / "log.txt";
  RunLog log(path.string());
  log.writeLogRow(0, 1.0, 0.25, 1.0 / 3.0);
  log.writeLogRow(12, 2.5e-05, 0.0, 1234567.0);
  log.writeLogRow(-1, 0.2, 1e-05, 0.1 + 0.2);
  EXPECT_EQ(readFile(path),
            "0,1,0.25,0.333333\r\n"
            "12,2.5e-05,0,1.23457e+06\r\n"
            "-1,0.2,1e-05,0.3\r\n");
}

TEST(RunLog, EveryLineIsInTheFileAsSoonAsItEnds) {
  const auto path = freshTestDirectory() / "log.txt";
  RunLog log(path.string());
  log.writeLogRow(0, 0.5, 0.25, 0.25);
  EXPECT_EQ(readFile(path), "0,0.5,0.25,0.25\r\n");
}

TEST(RunLog, WritesAfterClosingAreDiscarded) {
  const auto path = freshTestDirectory() / "log.txt";
  RunLog log(path.string());
  log.writeLogRow(0, 0.5, 0.25, 0.25);
  log.closeLog();
  log.closeLog();
  log.writeLogRow(1, 0.5, 0.25, 0.25);
  log.writeLogHeader(RunParameters{});
  EXPECT_EQ(log.state(), RunLog::State::Closed);
  EXPECT_EQ(readFile(path), "0,0.5,0.25,0.25\r\n");
}

TEST(RunLog, AFileThatCannotBeCreatedLeavesTheLogFailed) {
  const auto path = freshTestDirectory() / "missing-folder" / "log.txt";
  RunLog log(path.string());
  EXPECT_EQ(log.state(), RunLog::State::Failed);
  log.writeLogHeader(RunParameters{});
  log.closeLog();
  EXPECT_EQ(log.state(), RunLog::State::Failed);
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(RunLog, AFailedWriteIsReportedAndLaterWritesAreDiscarded) {
  RunLog log("/dev/full");
  EXPECT_EQ(log.state(), RunLog::State::Open);
  log.writeLogHeader(RunParameters{});
  EXPECT_EQ(log.state(), RunLog::State::WriteFailed);
  EXPECT_EQ(log.problem(), "cannot write '/dev/full': No space left on device");
  log.writeLogRow(0, 0.5, 0.25, 0.25);
  log.closeLog();
  EXPECT_EQ(log.state(), RunLog::State::WriteFailed);
}

TEST(RunLog, AFileHeldByAnotherLogIsLeftAsItIs) {
  const auto path = freshTestDirectory() / "log.txt";
  auto first = std::make_unique<RunLog>(path.string());
  first->writeLogRow(0, 0.5, 0.25, 0.25);
  RunLog second(path.string());
  EXPECT_EQ(second.state(), RunLog::State::Failed);
  EXPECT_TRUE(second.inUse());
  EXPECT_EQ(second.problem(),
            std::string("'").append(path.string()) + "' is in use by another run");
  second.writeLogRow(7, 0.5, 0.25, 0.25);
  EXPECT_EQ(readFile(path), "0,0.5,0.25,0.25\r\n");

  first.reset();
  RunLog third(path.string());
  EXPECT_EQ(third.state(), RunLog::State::Open);
  EXPECT_FALSE(third.inUse());
  EXPECT_EQ(readFile(path), "");
}

TEST(RunLog, AFileThatCannotBeCreatedSaysWhy) {
  const auto path = freshTestDirectory() / "missing-folder" / "log.txt";
  RunLog log(path.string());
  EXPECT_FALSE(log.inUse());
  EXPECT_EQ(log.problem(), "cannot create '" + path.string() + "': No such file or directory");
}

}  // namespace
}  // namespace quillmere
