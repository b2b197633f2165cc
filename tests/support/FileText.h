// Whole files as text, and text as lines.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quillmere::test {

// The file's bytes; empty when it cannot be read.
std::string readFile(const std::filesystem::path& path);

// Makes or replaces the file with exactly `text`.
void writeFile(const std::filesystem::path& path, const std::string& text);

// The lines that `end` closes; text after the last `end` is no line.
std::vector<std::string> linesOf(const std::string& text, const std::string& end = "\n");

}  // namespace quillmere::test
