// The one way SQL reaches a sweep database: a prepared statement whose every prepare, bind
// and step is checked. A failure throws StoreError naming the database.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "run/ParameterTable.h"
#include "sweep/store/Cell.h"
#include "sweep/store/Connection.h"

struct sqlite3_stmt;

namespace quillmere {

class Statement {
 public:
  Statement(const Connection& db, const std::string& sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& bind(int index, std::int64_t value);
  Statement& bind(int index, double value);
  Statement& bind(int index, const std::string& value);
  Statement& bind(int index, const std::optional<double>& value);  // nothing as NULL
  Statement& bind(int index, const ParameterValue& value);

  // True while there is a row to read.
  bool step();
  // Steps to the end, then makes the statement ready to run again.
  void run();
  // Ready to run again, with no values bound.
  void reset();

  int columns() const;
  std::string name(int column) const;
  std::int64_t integer(int column) const;
  double real(int column) const;
  std::optional<double> optionalReal(int column) const;  // nothing for NULL, text or a blob
  std::string text(int column) const;                    // "" for NULL
  Cell cell(int column) const;

 private:
  void check(int status) const;

  const Connection& db_;
  sqlite3_stmt* statement_ = nullptr;
};

}  // namespace quillmere
