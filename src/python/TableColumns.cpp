// Typed columns keep a large series table at the size of its numbers, not of Python objects.
#include "python/TableColumns.h"

#include <pybind11/stl.h>

#include <algorithm>
#include <limits>

#include "python/NumpyArray.h"
#include "sweep/report/CellText.h"

namespace py = pybind11;

namespace quillmere::python {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

// Starts the table afresh: columns from an earlier header are dropped with their values.
void TableColumns::header(const std::vector<std::string>& names) {
  names_ = names;
  columns_.assign(names.size(), Column{});
}

// A row must have one cell per name: more would index past the columns, fewer would leave them at
// different lengths.
void TableColumns::row(const std::vector<Cell>& cells) {
  for (std::size_t c = 0; c < cells.size(); ++c) columns_[c].add(cells[c]);
}

// The number columns are moved out into numpy, so this can be called once per table. If two
// columns share a name, the dict keeps the later one while the names list both.
py::tuple TableColumns::toPython() {
  py::dict columns;
  for (std::size_t c = 0; c < names_.size(); ++c) {
    columns[py::str(names_[c])] = columns_[c].toPython();
  }
  return py::make_tuple(names_, columns);
}

void TableColumns::Column::add(const Cell& cell) {
  // NULLs that came before the kind was known are only counted in isNull; this fills in their
  // slots so that values and flags share an index. NULL, NULL, 7 gives integers 0, 0, 7.
  const auto placeholders = [&](Kind kind) {
    this->kind = kind;
    const std::size_t count = isNull.size();
    if (kind == Kind::Integer) integers.assign(count, 0);
    if (kind == Kind::Real) reals.assign(count, kNaN);
    if (kind == Kind::Text) texts.assign(count, "");
  };
  const bool null = std::holds_alternative<std::monostate>(cell);
  if (kind == Kind::Unknown && !null) {
    placeholders(std::holds_alternative<std::int64_t>(cell) ? Kind::Integer
                 : std::holds_alternative<double>(cell)     ? Kind::Real
                                                            : Kind::Text);
  }
  // Both conversions rewrite the earlier values only, so they must run before this cell's flag is
  // pushed; otherwise becomeText would read one value past the end.
  if (kind == Kind::Integer && std::holds_alternative<double>(cell)) becomeReal();
  if (kind != Kind::Text && std::holds_alternative<std::string>(cell)) becomeText();
  isNull.push_back(null);
  switch (kind) {
    case Kind::Unknown:
      break;
    case Kind::Integer:
      integers.push_back(null ? 0 : std::get<std::int64_t>(cell));
      break;
    case Kind::Real:
      // A whole number in a real column is widened, which rounds it beyond 2^53.
      reals.push_back(null ? kNaN
                      : std::holds_alternative<double>(cell)
                          ? std::get<double>(cell)
                          : static_cast<double>(std::get<std::int64_t>(cell)));
      break;
    case Kind::Text:
      texts.push_back(null ? "" : cellText(cell));
      break;
  }
}

void TableColumns::Column::becomeReal() {
  reals.clear();
  for (std::size_t i = 0; i < integers.size(); ++i) {
    reals.push_back(isNull[i] ? kNaN : static_cast<double>(integers[i]));
  }
  integers = {};
  kind = Kind::Real;
}

void TableColumns::Column::becomeText() {
  texts.clear();
  for (std::size_t i = 0; i < isNull.size(); ++i) {
    // The old kind says which vector holds the values, so kind is changed only after the loop.
    texts.push_back(isNull[i]               ? ""
                    : kind == Kind::Integer ? cellText(integers[i])
                                            : cellText(reals[i]));
  }
  integers = {};
  reals = {};
  kind = Kind::Text;
}

py::object TableColumns::Column::toPython() {
  const auto size = static_cast<py::ssize_t>(isNull.size());
  const bool anyNull = std::find(isNull.begin(), isNull.end(), true) != isNull.end();
  // An int64 array has no way to mark a NULL, so 4, NULL leaves as the float64 array 4.0, NaN.
  if (kind == Kind::Integer && anyNull) becomeReal();
  switch (kind) {
    case Kind::Integer:
      return numpyArray(std::move(integers), {size});
    case Kind::Real:
      return numpyArray(std::move(reals), {size});
    case Kind::Text:
    case Kind::Unknown:
      break;
  }
  py::list values(size);
  for (py::ssize_t i = 0; i < size; ++i) {
    const auto index = static_cast<std::size_t>(i);
    // The flag is tested first because a column of NULLs alone stays Unknown and has no texts to
    // index; it becomes a list of None, and a table without rows gives empty lists.
    values[index] = isNull[index] ? py::object(py::none()) : py::object(py::str(texts[index]));
  }
  return values;
}

}  // namespace quillmere::python
