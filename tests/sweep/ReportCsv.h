// Running a report subcommand in process with --csv, and reading its rows by column name.
#pragma once

#include <CLI/CLI.hpp>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/FileText.h"
#include "sweep/commands/Subcommand.h"

namespace quillmere::testing {

using CsvRow = std::map<std::string, std::string>;

// The subcommand's status for `name` followed by the arguments.
inline int runReport(Subcommand (*add)(CLI::App&), const std::string& name,
                     const std::vector<std::string>& arguments) {
  CLI::App app;
  const Subcommand command = add(app);
  std::vector<std::string> reversed{arguments.rbegin(), arguments.rend()};
  reversed.push_back(name);  // CLI11 reads a vector of arguments from its end
  app.parse(reversed);
  return command.run();
}

// The rows of a CSV file without quoted fields, each by the header's names.
inline std::vector<CsvRow> csvRows(const std::string& path) {
  std::stringstream in(test::readFile(path));
  std::vector<std::vector<std::string>> lines;
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string>& fields = lines.emplace_back();
    std::stringstream cells(line);
    for (std::string cell; std::getline(cells, cell, ',');) fields.push_back(cell);
    if (!line.empty() && line.back() == ',') fields.emplace_back();
  }
  std::vector<CsvRow> named;
  for (std::size_t r = 1; r < lines.size(); ++r) {
    CsvRow& row = named.emplace_back();
    for (std::size_t c = 0; c < lines[0].size(); ++c) row[lines[0][c]] = lines[r].at(c);
  }
  return named;
}

}  // namespace quillmere::testing
