// Files read and written in binary, so that line ends stay as they are.
#include "support/FileText.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace quillmere::test {

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  // A missing or empty file yields no characters: that only marks `content` as failed, and its
  // text stays "".
  content << in.rdbuf();
  return content.str();
}

void writeFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  // Flushing here brings a failed open or write to light; the destructor would drop the error
  // silently.
  if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

std::vector<std::string> linesOf(const std::string& text, const std::string& end) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // For "x\n\ny\n" `start` moves 0, 2, 3, 5 and gives "x", "", "y".
  for (std::size_t stop; (stop = text.find(end, start)) != std::string::npos;
       start = stop + end.size()) {
    lines.push_back(text.substr(start, stop - start));
  }
  return lines;
}

}  // namespace quillmere::test
