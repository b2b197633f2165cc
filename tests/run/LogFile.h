// A fresh log file path in the test's own temporary folder, and reading it back whole.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace quillmere::testing {

// Must be called while a test is running, because the folder is named after the current suite and
// test. A second call in the same test deletes what the first one left there.
inline std::filesystem::path freshTestDirectory() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const auto dir = std::filesystem::temp_directory_path() / "quillmere-tests" /
                   (std::string(info->test_suite_name()) + "." + info->name());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// Binary mode keeps each "\r\n" as two characters, which comparisons with defaultHeader() depend
// on. A file that cannot be opened reads as "", the same as an empty one.
inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// Eleven lines, the last one ended too, so the row of generation 0 follows directly as line index
// 11.
inline std::string defaultHeader() {
  return "Number of Groups: 25\r\n"
         "Group Size: 20\r\n"
         "Mutation: 0.2\r\n"
         "Migration rate: 0.1\r\n"
         "Cost of 2nd Order Punishment: 0\r\n"
         "Conformism: 1\r\n"
         "Frequency of Group Competition: 1\r\n"
         "Cows: 3\r\n"
         "Ambiguity: 0\r\n"
         "*************************************************\r\n"
         "Round||frequency of G||frequency of S||frequency of P\r\n";
}

}  // namespace quillmere::testing
