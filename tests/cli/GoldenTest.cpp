// Every build reproduces the recorded logs and per-group CSV files byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/FileText.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using quillmere::test::argumentsOf;
using quillmere::test::readFile;

struct GoldenCase {
  std::string name;
  std::string options;
};

// GoogleTest finds this by argument-dependent lookup and so prints the case name in reports
// instead of a dump of the struct's bytes.
void PrintTo(const GoldenCase& c, std::ostream* out) { *out << c.name; }

// Strips spaces only; tabs and carriage returns stay. Text of nothing but spaces, or none at all,
// gives an empty string.
std::string trim(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  const auto last = text.find_last_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

std::vector<GoldenCase> goldenCases() {
  std::vector<GoldenCase> cases;
  std::ifstream in(fs::path(QUILLMERE_GOLDEN_DIR) / "cases.txt");
  for (std::string line; std::getline(in, line);) {
    // The first bar splits the line, so any later bar stays in the options.
    const auto bar = line.find('|');
    if (line.empty() || line[0] == '#' || bar == std::string::npos) continue;
    cases.push_back({trim(line.substr(0, bar)), trim(line.substr(bar + 1))});
  }
  return cases;
}

class GoldenTest : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenTest, ReproducesTheRecordedLogAndGroups) {
  const GoldenCase& c = GetParam();
  const quillmere::test::TempFolder folder;
  // The output names are relative, so they land in the child's working folder, which is this
  // case's own temporary folder.
  const std::string options = c.options + " --quiet --log run.log --groups-csv groups.csv";
  const quillmere::test::Finished finished =
      quillmere::test::run(QUILLMERE_CLI, argumentsOf(options), {.folder = folder.path()});
  // Stops here on a failed run, before files that may not have been written are read.
  ASSERT_EQ(finished.status, 0) << options << '\n' << finished.errors;
  const fs::path golden(QUILLMERE_GOLDEN_DIR);
  // EXPECT_TRUE keeps a mismatch report short; the files are large.
  EXPECT_TRUE(readFile(folder.path() / "run.log") == readFile(golden / (c.name + ".log")))
      << c.name << ".log";
  EXPECT_TRUE(readFile(folder.path() / "groups.csv") == readFile(golden / (c.name + ".csv")))
      << c.name << ".csv";
}

INSTANTIATE_TEST_SUITE_P(Recorded, GoldenTest, ::testing::ValuesIn(goldenCases()),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           for (char& ch : name) {
                             // GoogleTest takes only letters, digits and underscores in a name, so
                             // "a-b" becomes "a_b". Two cases differing only in dash against
                             // underscore would clash.
                             if (ch == '-') ch = '_';
                           }
                           return name;
                         });

}  // namespace
