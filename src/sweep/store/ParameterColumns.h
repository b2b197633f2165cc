// A database written before a parameter's row was added lacks the row's column in its points
// table. Every run in it ran the model as it was then, which is the model at the row's
// default, so the column reads as that default: readers see it so through temporary views,
// and a writer adds it to the file before it writes.
#pragma once

#include <vector>

#include "run/ParameterTable.h"
#include "sweep/store/Connection.h"

namespace quillmere {

// The rows whose columns the points table lacks, in the table's order.
std::vector<const Parameter*> missingParameterColumns(const Connection& db);
// Shows this connection the points table and the view runs_with_parameters with every missing
// column at its row's default, through temporary views that shadow them. Writes nothing to
// the file.
void showMissingColumnsAtDefault(const Connection& db);
// Adds the missing columns to the file, each filled with its row's default, and makes the
// view anew with them, all in one transaction; the temporary views go first.
void addMissingColumns(const Connection& db);

}  // namespace quillmere
