// Making a sweep's database, or checking and growing the one there, before a run writes to it.
#include "sweep/store/SweepOpening.h"

#include <chrono>
#include <ctime>
#include <utility>

#include "run/ParameterTable.h"
#include "sweep/plan/SweepFile.h"
#include "sweep/plan/SweepGrowth.h"
#include "sweep/store/NewerColumns.h"
#include "sweep/store/Statement.h"
#include "sweep/store/StoreError.h"
#include "sweep/store/StoredRowsCheck.h"
#include "sweep/store/SweepFormat.h"
#include "sweep/store/SweepSchema.h"

namespace quillmere {

namespace {

std::string utcNow() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

void insertPoints(const Connection& db, const SweepPlan& plan) {
  Statement points(db, insertPointSql());
  for (std::size_t i = 0; i < plan.points.size(); ++i) {
    points.bind(1, static_cast<std::int64_t>(i));
    int value = 2;
    for (const Parameter& parameter : kParameters) {
      points.bind(value++, parameter.valueIn(plan.points[i].parameters));
    }
    points.run();
  }
}

// A table of rows keyed by run renumbered: the rows are copied out with their new numbers and
// put back in key order, which moves each row once. Changing the key in place would move every
// row twice (through negative numbers, so that no two rows share a key on the way), each time
// out of order: three times slower on a sweep of 2,000 runs with a series every generation.
void renumberRows(const Connection& db, const std::string& table, const std::string& key) {
  Statement(db, "CREATE TEMP TABLE moved AS SELECT * FROM " + table).run();
  Statement(db, "UPDATE moved SET run = (SELECT new FROM renumbered WHERE old = moved.run)").run();
  Statement(db, "DELETE FROM " + table).run();
  Statement(db, "INSERT INTO " + table + " SELECT * FROM moved ORDER BY " + key).run();
  Statement(db, "DROP TABLE moved").run();
}

// The runs of the held sweep renumbered as the edited file numbers them, its points and its
// description replaced: all or nothing. The runs' numbers pass through negative values so
// that no two runs share a key on the way.
std::int64_t grow(const Connection& db, const SweepPlan& held, const SweepPlan& edited,
                  const std::vector<std::int32_t>& newPoints) {
  Statement(db, "BEGIN IMMEDIATE").run();
  try {
    Statement(db,
              "CREATE TEMP TABLE renumbered (old INTEGER PRIMARY KEY, new INTEGER NOT NULL, "
              "point INTEGER NOT NULL)")
        .run();
    {
      Statement renumber(db, "INSERT INTO renumbered VALUES (?, ?, ?)");
      for (std::int64_t run = 0; run < held.runCount(); ++run) {
        const RunIdentity id = held.identity(run);
        const std::int32_t point = newPoints[static_cast<std::size_t>(id.point)];
        renumber.bind(1, run)
            .bind(2, std::int64_t{point} * edited.replicates + id.replicate)
            .bind(3, std::int64_t{point})
            .run();
      }
    }
    Statement(db,
              "UPDATE runs SET point = (SELECT point FROM renumbered WHERE old = runs.run), "
              "run = -1 - (SELECT new FROM renumbered WHERE old = runs.run)")
        .run();
    Statement(db, "UPDATE runs SET run = -1 - run").run();
    renumberRows(db, "series", "run, generation");
    renumberRows(db, "groups", "run, generation, grp");
    Statement(db, "DELETE FROM points").run();
    insertPoints(db, edited);
    Statement(db,
              "UPDATE sweep SET sweep_file = ?, plan_hash = ?, swept = ?, replicates = ? "
              "WHERE id = 1")
        .bind(1, edited.sweepText)
        .bind(2, edited.hash())
        .bind(3, sweptList(edited.swept))
        .bind(4, std::int64_t{edited.replicates})
        .run();
    std::int64_t done = 0;
    {
      Statement kept(db, "SELECT count(*) FROM runs WHERE status = 'done'");
      kept.step();
      done = kept.integer(0);
    }
    Statement(db, "DROP TABLE renumbered").run();
    Statement(db, "COMMIT").run();
    return done;
  } catch (...) {
    db.rollback();
    throw;
  }
}

// The format, the tables, the sweep's row and its points, all or nothing. A program that
// made them first, between the check and this transaction, made them; gives whether this
// one did.
bool createUnlessMade(const Connection& db, const SweepPlan& plan) {
  Statement(db, "BEGIN IMMEDIATE").run();
  try {
    if (holdsSweep(db)) {
      Statement(db, "COMMIT").run();
      return false;
    }
    markSweepFormat(db);
    for (const std::string& sql : sweepSchema()) Statement(db, sql).run();
    Statement sweep(db,
                    "INSERT INTO sweep (id, format, sweep_file, plan_hash, version, started, "
                    "swept, replicates, generations) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?)");
    sweep.bind(1, sweepFormatText())
        .bind(2, plan.sweepText)
        .bind(3, plan.hash())
        .bind(4, std::string(QUILLMERE_VERSION))
        .bind(5, utcNow())
        .bind(6, sweptList(plan.swept))
        .bind(7, std::int64_t{plan.replicates})
        .bind(8, std::int64_t{plan.generations})
        .run();
    insertPoints(db, plan);
    Statement(db, "COMMIT").run();
    return true;
  } catch (...) {
    db.rollback();
    throw;
  }
}

// The sweep file the database was made from, or last grown by.
SweepPlan heldPlan(const Connection& db) {
  Statement sweep(db, "SELECT sweep_file FROM sweep WHERE id = 1");
  sweep.step();
  return parseSweepFile(sweep.text(0), db.path());
}

// What a run file does to a database that holds a sweep.
struct Growth {
  SweepPlan held;
  std::vector<std::int32_t> newPoints;  // the place in the edited file of each held point
};

// Checks the database against the plan it holds, reading only: nothing when the file is
// that plan, the growth when the file only extends it; anything else is refused.
std::optional<Growth> checkExisting(const Connection& db, const SweepPlan& plan) {
  SweepPlan held = heldPlan(db);
  if (held.hash() != planHashOf(db)) {
    refuse(db, "its stored sweep file does not give the plan its runs were made from");
  }
  if (held.hash() == plan.hash()) {
    checkStoredRows(db, plan);
    return std::nullopt;
  }
  try {
    std::vector<std::int32_t> newPoints = grownPoints(held, plan);
    checkStoredRows(db, held);
    return Growth{std::move(held), std::move(newPoints)};
  } catch (const SweepGrowthError& error) {
    throw StoreError(StoreError::Kind::Refused,
                     db.path() + " holds a sweep this file does not only extend: " + error.what() +
                         "; give another --db");
  }
}

// A file that gives the same runs in other words (a comment, a fixed value spelled as a list of
// one, which makes it swept) becomes the sweep's description, as a growth's file would.
void describe(const Connection& db, const SweepPlan& plan) {
  Statement(db,
            "UPDATE sweep SET sweep_file = ?, swept = ? WHERE id = 1 AND "
            "(sweep_file IS NOT ? OR swept IS NOT ?)")
      .bind(1, plan.sweepText)
      .bind(2, sweptList(plan.swept))
      .bind(3, plan.sweepText)
      .bind(4, sweptList(plan.swept))
      .run();
}

// Readers never wait on a writer in WAL mode, and a writer killed part way leaves a log that
// the next reader or writer rolls back, never a hot journal that a reader cannot undo. A
// commit then survives the death of the process without a sync per run.
void writeAheadLogged(const Connection& db) {
  Statement(db, "PRAGMA journal_mode = WAL").run();
  Statement(db, "PRAGMA synchronous = NORMAL").run();
}

}  // namespace

std::string planHashOf(const Connection& db) {
  Statement sweep(db, "SELECT plan_hash FROM sweep WHERE id = 1");
  sweep.step();
  return sweep.text(0);
}

// Gives the done runs a growth kept. A refused file leaves the database as it was: the
// checks read only (a column of a newer parameter shown at its default), and the journal
// mode and the newer columns change after them.
std::optional<std::int64_t> prepareForRun(const Connection& db, const SweepPlan& plan) {
  std::optional<Growth> growth;
  const bool made = holdsSweep(db);
  if (made) {
    showMissingColumns(db);
    growth = checkExisting(db, plan);
  }
  writeAheadLogged(db);
  if (made) addMissingColumns(db);
  // Another program may have made the sweep between the check and the creation.
  if (!made && !createUnlessMade(db, plan)) growth = checkExisting(db, plan);
  if (!growth) {
    describe(db, plan);
    return std::nullopt;
  }
  return grow(db, growth->held, plan, growth->newPoints);
}

}  // namespace quillmere
