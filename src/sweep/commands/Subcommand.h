// A subcommand of quillmere-sweep: its CLI11 app, holding its options, and what runs it.
#pragma once

#include <CLI/CLI.hpp>
#include <functional>

#include "program/ErrorReport.h"
#include "program/ExitStatus.h"

namespace quillmere {

struct Subcommand {
  CLI::App* app;
  std::function<int()> run;  // the exit status
};

class StoreError;

// A database refused as input is bad input (2); one that fails while in use is a failure (1).
int reportError(const StoreError& error);

}  // namespace quillmere
