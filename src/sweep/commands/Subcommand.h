// A subcommand of quillmere-sweep: its CLI11 app, holding its options, and what runs it.
#pragma once

#include <CLI/CLI.hpp>
#include <functional>

namespace quillmere {

constexpr int kExitFailed = 1;    // a failed write or failed runs
constexpr int kExitBadInput = 2;  // bad options, sweep file or database

struct Subcommand {
  CLI::App* app;
  std::function<int()> run;  // the exit status
};

class StoreError;

// One "error: ..." line on standard error; gives the status.
int reportError(int status, const std::string& message);
// A database refused as input is bad input (2); one that fails while in use is a failure (1).
int reportError(const StoreError& error);

}  // namespace quillmere
