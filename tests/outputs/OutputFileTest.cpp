// Output files whose pieces are gathered: what reaches the file when, and failures.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>

#include "outputs/OutputFile.h"
#include "support/FileText.h"
#include "support/TempFolder.h"

namespace quillmere {
namespace {

using namespace std::chrono_literals;
using test::readFile;

class OutputFileTest : public ::testing::Test {
 protected:
  // A new file that gathers its pieces for `interval` after each write.
  OutputFile gathering(std::chrono::steady_clock::duration interval) {
    OutputFile file(path.string());
    EXPECT_EQ(file.create(), 0);
    file.gatherWrites(interval);
    return file;
  }

  const test::TempFolder folder;
  const std::filesystem::path path = folder.path() / "rows.txt";
};

TEST_F(OutputFileTest, FirstPieceGoesAtOnceTheRestAtClose) {
  OutputFile file = gathering(1h);
  ASSERT_TRUE(file.write("header\r\n"));
  EXPECT_EQ(readFile(path), "header\r\n");
  ASSERT_TRUE(file.write("0,1\r\n"));
  ASSERT_TRUE(file.write("1,2\r\n"));
  EXPECT_EQ(readFile(path), "header\r\n");
  ASSERT_TRUE(file.close());
  EXPECT_EQ(readFile(path), "header\r\n0,1\r\n1,2\r\n");
}

// Pieces wait only until kGatherBytes of them do; they are written whole, together.
TEST_F(OutputFileTest, GatheredPiecesGoOnceTheyFillTheLimit) {
  OutputFile file = gathering(1h);
  ASSERT_TRUE(file.write("h\n"));
  const std::string piece(OutputFile::kGatherBytes / 2, 'x');
  ASSERT_TRUE(file.write(piece));
  ASSERT_TRUE(file.write(piece.substr(1)));
  EXPECT_EQ(readFile(path).size(), 2u);
  ASSERT_TRUE(file.write(std::string(2, 'y')));
  EXPECT_EQ(readFile(path), "h\n" + piece + piece.substr(1) + "yy");
  EXPECT_TRUE(file.close());
}

TEST_F(OutputFileTest, NoIntervalWritesEveryPieceAtOnce) {
  OutputFile file = gathering(0s);
  std::string expected;
  for (const char* piece : {"a\n", "b\n", "c\n"}) {
    ASSERT_TRUE(file.write(piece));
    expected += piece;
    EXPECT_EQ(readFile(path), expected);
  }
}

// A file handed on, as the command line hands its log to the run, keeps what it gathered.
TEST_F(OutputFileTest, MovedFileKeepsItsGatheredPieces) {
  OutputFile file = gathering(1h);
  ASSERT_TRUE(file.write("first\n"));
  ASSERT_TRUE(file.write("second\n"));
  OutputFile moved(std::move(file));
  ASSERT_TRUE(moved.write("third\n"));
  ASSERT_TRUE(moved.close());
  EXPECT_EQ(readFile(path), "first\nsecond\nthird\n");
}

TEST_F(OutputFileTest, FailureOfTheFirstPieceIsReportedByItsWrite) {
  OutputFile file("/dev/full");
  ASSERT_EQ(file.openExisting(), 0);
  file.gatherWrites(1h);
  EXPECT_FALSE(file.write("header\n"));
  EXPECT_EQ(file.error(), "cannot write '/dev/full': No space left on device");
  EXPECT_FALSE(file.write("row\n"));
  EXPECT_FALSE(file.close());
}

}  // namespace
}  // namespace quillmere
