// Prepared statements over SQLite's C interface; text is copied when bound.
#include "sweep/store/Statement.h"

#include <sqlite3.h>

namespace quillmere {

// Keeps a reference to the connection, which must outlive the statement.
Statement::Statement(const Connection& db, const std::string& sql) : db_(db) {
  // The length with the terminating zero spares SQLite a copy.
  if (sqlite3_prepare_v2(db.handle(), sql.c_str(), static_cast<int>(sql.size() + 1), &statement_,
                         nullptr) != SQLITE_OK) {
    // A failed prepare leaves statement_ null, so nothing leaks although a throwing constructor
    // skips the destructor.
    db.fail();
  }
}

// Finalising repeats the last step's failure, which was reported when it happened.
Statement::~Statement() { sqlite3_finalize(statement_); }

void Statement::check(int status) const {
  if (status != SQLITE_OK) db_.fail();
}

// Parameters count from 1, while the columns read back count from 0. Returning the statement lets
// binds be chained up to run().
Statement& Statement::bind(int index, std::int64_t value) {
  check(sqlite3_bind_int64(statement_, index, value));
  return *this;
}

Statement& Statement::bind(int index, double value) {
  check(sqlite3_bind_double(statement_, index, value));
  return *this;
}

// The length is passed, so a zero byte inside the text does not cut it short when bound.
Statement& Statement::bind(int index, const std::string& value) {
  check(sqlite3_bind_text(statement_, index, value.data(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT));
  return *this;
}

Statement& Statement::bind(int index, const std::optional<double>& value) {
  if (value) return bind(index, *value);
  check(sqlite3_bind_null(statement_, index));
  return *this;
}

// The visit picks the overload above that matches the type the variant holds, so an integer
// parameter is stored as an integer and not as a real.
Statement& Statement::bind(int index, const ParameterValue& value) {
  return std::visit([&](const auto& alternative) -> Statement& { return bind(index, alternative); },
                    value);
}

// Once this has given false, another call without a reset would start the query over.
bool Statement::step() {
  const int status = sqlite3_step(statement_);
  if (status == SQLITE_ROW) return true;
  if (status != SQLITE_DONE) db_.fail();
  return false;
}

void Statement::run() {
  while (step()) {
  }
  reset();
}

// Resetting repeats the last step's failure, which was reported when it happened; clearing
// the values cannot fail.
void Statement::reset() {
  sqlite3_reset(statement_);
  // sqlite3_reset alone keeps the bound values. Once they are cleared, a parameter not bound again
  // is NULL, so a loop must bind each one every time round.
  sqlite3_clear_bindings(statement_);
}

int Statement::columns() const { return sqlite3_column_count(statement_); }

std::string Statement::name(int column) const { return sqlite3_column_name(statement_, column); }

std::int64_t Statement::integer(int column) const {
  return sqlite3_column_int64(statement_, column);
}

double Statement::real(int column) const { return sqlite3_column_double(statement_, column); }

std::optional<double> Statement::optionalReal(int column) const {
  // The type is read before real() because SQLite may convert the value when it is fetched. A
  // stored integer counts as a number: 3 gives 3.0.
  const int type = sqlite3_column_type(statement_, column);
  if (type != SQLITE_INTEGER && type != SQLITE_FLOAT) return std::nullopt;
  return real(column);
}

std::string Statement::text(int column) const {
  const auto* text = sqlite3_column_text(statement_, column);
  return text ? reinterpret_cast<const char*>(text) : "";
}

// Integers and reals stay different alternatives of the cell, which checkPoints relies on when it
// compares. A blob is read as text.
Cell Statement::cell(int column) const {
  switch (sqlite3_column_type(statement_, column)) {
    case SQLITE_INTEGER:
      return integer(column);
    case SQLITE_FLOAT:
      return real(column);
    case SQLITE_NULL:
      return std::monostate{};
    default:
      return text(column);
  }
}

}  // namespace quillmere
