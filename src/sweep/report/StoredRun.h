// A run of a sweep database as the options that repeat it: the line export --command prints,
// the window's --replay and the Python module's replay all read it from here.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "run/ParameterReader.h"
#include "run/RunParameters.h"
#include "sweep/store/Cell.h"

namespace quillmere {

// An option's name without "--" and its text.
struct RunOption {
  std::string name;
  std::string text;
};

// Every parameter column of the run's definition (ResultStore::runDefinition) by its option,
// in the order of the columns, then the seed.
std::vector<RunOption> runOptions(const std::vector<std::pair<std::string, Cell>>& definition);

struct StoredRun {
  ParameterTexts texts;  // the boxes as the window shows them
  RunParameters parameters;
  std::int32_t seed = 0;
};

// Reads run `run` of the database read-only, its options read as the command line reads
// them. A StoreError refuses a file that is not a sweep database, a run it does not hold, a
// run whose parameters a run refuses, and a value its box cannot show exactly.
StoredRun readStoredRun(const std::string& database, std::int64_t run);

}  // namespace quillmere
