// A table of a sweep database gathered column by column as the store hands its rows over,
// then given to Python as columns: whole numbers as int64 arrays, numbers as float64 arrays
// (NaN where the database holds NULL), texts as lists of str (None for NULL).
#pragma once

#include <pybind11/pybind11.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sweep/store/ResultStore.h"

namespace quillmere::python {

class TableColumns {
 public:
  void header(const std::vector<std::string>& names);
  void row(const std::vector<Cell>& cells);
  // With the GIL: (names, {name: column}).
  pybind11::tuple toPython();

 private:
  // A column takes the kind of its first value that is not NULL; a column of mixed kinds
  // (which the store does not write) is kept as the texts the export would show.
  struct Column {
    enum class Kind { Unknown, Integer, Real, Text };
    Kind kind = Kind::Unknown;
    std::vector<bool> isNull;
    std::vector<std::int64_t> integers;
    std::vector<double> reals;
    std::vector<std::string> texts;

    void add(const Cell& cell);
    void becomeReal();
    void becomeText();
    pybind11::object toPython();
  };

  std::vector<std::string> names_;
  std::vector<Column> columns_;
};

}  // namespace quillmere::python
