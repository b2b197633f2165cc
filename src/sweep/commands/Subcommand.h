// A subcommand of quillmere-sweep: its CLI11 app, holding its options, and what runs it.
#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <string>

#include "program/ErrorReport.h"
#include "program/ExitStatus.h"

namespace quillmere {

struct Subcommand {
  CLI::App* app;
  std::function<int()> run;  // the exit status
};

// Refuses a value given as "", which would read as if the option had not been given.
CLI::Validator nonEmpty();

class StoreError;

// A database refused as input is bad input (2); one that fails while in use is a failure (1).
int reportError(const StoreError& error);

// 0, or status 2 after the error line, when the output file (the `option`'s value) is the
// database itself by any path: "./", a link or another name of the same file.
int refuseDatabaseAsOutput(const std::string& option, const std::string& output,
                           const std::string& database);

}  // namespace quillmere
