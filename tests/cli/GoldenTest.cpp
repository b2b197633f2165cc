// Every build reproduces the recorded logs and per-group CSV files byte for byte.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct GoldenCase {
  std::string name;
  std::string options;
};

void PrintTo(const GoldenCase& c, std::ostream* out) { *out << c.name; }

std::string trim(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  const auto last = text.find_last_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

std::vector<GoldenCase> goldenCases() {
  std::vector<GoldenCase> cases;
  std::ifstream in(fs::path(QUILLMERE_GOLDEN_DIR) / "cases.txt");
  for (std::string line; std::getline(in, line);) {
    const auto bar = line.find('|');
    if (line.empty() || line[0] == '#' || bar == std::string::npos) continue;
    cases.push_back({trim(line.substr(0, bar)), trim(line.substr(bar + 1))});
  }
  return cases;
}

std::string read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

class GoldenTest : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenTest, ReproducesTheRecordedLogAndGroups) {
  const GoldenCase& c = GetParam();
  const fs::path dir = fs::temp_directory_path() / "quillmere-golden" / c.name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string command = "cd '" + dir.string() + "' && '" QUILLMERE_CLI "' " + c.options +
                              " --quiet --log run.log --groups-csv groups.csv";
  ASSERT_EQ(WEXITSTATUS(std::system(command.c_str())), 0) << command;
  const fs::path golden(QUILLMERE_GOLDEN_DIR);
  // EXPECT_TRUE keeps a mismatch report short; the files are large.
  EXPECT_TRUE(read(dir / "run.log") == read(golden / (c.name + ".log"))) << c.name << ".log";
  EXPECT_TRUE(read(dir / "groups.csv") == read(golden / (c.name + ".csv"))) << c.name << ".csv";
}

INSTANTIATE_TEST_SUITE_P(Recorded, GoldenTest, ::testing::ValuesIn(goldenCases()),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           for (char& ch : name) {
                             if (ch == '-') ch = '_';
                           }
                           return name;
                         });

}  // namespace
