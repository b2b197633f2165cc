// The points table has a column per row of the parameter table and the runs table one per
// row of the metric table, so a database written before a row was added lacks its column.
// Every run in it ran the model as it was then, which is the model at the parameter's
// default; a metric added since was not computed for it and is missing. Readers see the
// columns so through temporary views, and a run adds them to the file before it writes.
#pragma once

#include "sweep/store/Connection.h"

namespace quillmere {

// Shows this connection the points and runs tables and the view runs_with_parameters with
// every missing column, a parameter at its row's default and a metric missing, through
// temporary views that shadow them. Writes nothing to the file. Refuses a database whose
// points table holds a parameter this program does not know: its runs may have run a model
// this program cannot tell apart.
void showMissingColumns(const Connection& db);
// Adds the missing columns to the file, a parameter's filled with its row's default and a
// metric's left empty, and makes the view anew with them, all in one transaction; the
// temporary views go first.
void addMissingColumns(const Connection& db);

}  // namespace quillmere
