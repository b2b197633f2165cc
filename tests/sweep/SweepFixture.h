// A small sweep database in the agreed schema, with numbers chosen so that the plots'
// cells, means and bands are known exactly.
#pragma once

#include <sqlite3.h>

#include <cstdio>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace quillmere::testing {

inline constexpr const char* kSweepSchema = R"sql(
CREATE TABLE sweep (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  format TEXT NOT NULL, sweep_file TEXT NOT NULL, plan_hash TEXT NOT NULL, version TEXT NOT NULL,
  started TEXT NOT NULL, swept TEXT NOT NULL, replicates INTEGER NOT NULL,
  generations INTEGER NOT NULL);
CREATE TABLE points (
  point INTEGER PRIMARY KEY, game TEXT NOT NULL, competition INTEGER NOT NULL,
  groups INTEGER NOT NULL, group_size INTEGER NOT NULL, migration REAL NOT NULL,
  mutation REAL NOT NULL, value INTEGER NOT NULL, cost INTEGER NOT NULL, base_line REAL NOT NULL,
  cows REAL NOT NULL, dead_weight_loss REAL NOT NULL, ambiguity REAL NOT NULL,
  win_constant REAL NOT NULL, games INTEGER NOT NULL, second_order_cost REAL NOT NULL,
  conformism REAL NOT NULL, rounds INTEGER NOT NULL);
CREATE TABLE runs (
  run INTEGER PRIMARY KEY, point INTEGER NOT NULL REFERENCES points(point),
  replicate INTEGER NOT NULL, seed INTEGER NOT NULL,
  status TEXT NOT NULL CHECK (status IN ('done', 'failed')), message TEXT,
  seconds REAL, host TEXT,
  grabber_share_mean REAL, grabber_share_sd REAL, sharer_share_mean REAL, sharer_share_sd REAL,
  punisher_share_mean REAL, punisher_share_sd REAL, payoff_mean REAL, payoff_sd REAL,
  grabber_top_share REAL, sharer_top_share REAL, punisher_top_share REAL,
  grabber_final REAL, sharer_final REAL, punisher_final REAL);
CREATE TABLE series (run INTEGER NOT NULL, generation INTEGER NOT NULL,
  grabber REAL NOT NULL, sharer REAL NOT NULL, punisher REAL NOT NULL, payoff REAL NOT NULL,
  PRIMARY KEY (run, generation)) WITHOUT ROWID;
CREATE TABLE groups (run INTEGER NOT NULL, generation INTEGER NOT NULL, grp INTEGER NOT NULL,
  grabber REAL NOT NULL, sharer REAL NOT NULL, punisher REAL NOT NULL, mean_payoff REAL NOT NULL,
  PRIMARY KEY (run, generation, grp)) WITHOUT ROWID;
)sql";

// Points: every migration with every conformism, migration outermost; run = point *
// replicates + replicate. A finished run r of point p, replicate k has
//   punisher-share-mean = 0.1 p + 0.02 k,  finals G 0.2, S 0.3 - 0.1 k, P 0.5 + 0.1 k,
//   series at generations 0, 10, 20 (index i): P = 0.2 + 0.2 k + 0.01 i, S = 0.3, G = rest.
struct SweepShape {
  std::vector<double> migrations;
  std::vector<double> conformisms;
  int replicates = 2;
  std::set<int> failedRuns;
  std::set<int> missingRuns;
  int seriesGenerations = 3;  // recorded every 10 generations
};

class Database {
 public:
  explicit Database(const std::string& path) {
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) throw std::runtime_error("open " + path);
  }
  ~Database() { sqlite3_close(db_); }
  void exec(const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
      const std::string text = message ? message : "?";
      sqlite3_free(message);
      throw std::runtime_error(text + " in " + sql);
    }
  }

 private:
  sqlite3* db_ = nullptr;
};

inline void writeSweep(const std::string& path, const SweepShape& shape) {
  std::remove(path.c_str());
  Database db(path);
  db.exec(kSweepSchema);
  db.exec("BEGIN");
  db.exec(
      "INSERT INTO sweep VALUES (1, 'quillmere-sweep 1', '', '', '0.1', '', "
      "'migration,conformism', " +
      std::to_string(shape.replicates) + ", 20)");
  int point = 0;
  for (const double migration : shape.migrations) {
    for (const double conformism : shape.conformisms) {
      db.exec("INSERT INTO points VALUES (" + std::to_string(point) +
              ", 'punishment', 1, 25, 20, " + std::to_string(migration) +
              ", 0.2, 2, 3, 0, 3, 0, 0, 0.2, 5, 0, " + std::to_string(conformism) + ", 20)");
      for (int k = 0; k < shape.replicates; ++k) {
        const int run = point * shape.replicates + k;
        if (shape.missingRuns.count(run)) continue;
        const std::string r = std::to_string(run);
        const std::string head = "INSERT INTO runs VALUES (" + r + ", " + std::to_string(point) +
                                 ", " + std::to_string(k) + ", " + std::to_string(1000 + run);
        if (shape.failedRuns.count(run)) {
          std::string nulls;
          for (int metric = 0; metric < 14; ++metric) nulls += ", NULL";
          db.exec(head + ", 'failed', 'stopped', NULL, NULL" + nulls + ")");
          continue;
        }
        const auto num = [](double v) { return std::to_string(v); };
        db.exec(head + ", 'done', NULL, 1.5, 'here', 0.2, 0.01, 0.3, 0.01, " +
                num(0.1 * point + 0.02 * k) + ", 0.01, 1.0, 0.1, 0, 0, 1, 0.2, " +
                num(0.3 - 0.1 * k) + ", " + num(0.5 + 0.1 * k) + ")");
        for (int i = 0; i < shape.seriesGenerations; ++i) {
          const double p = 0.2 + 0.2 * k + 0.01 * i;
          db.exec("INSERT INTO series VALUES (" + r + ", " + std::to_string(10 * i) + ", " +
                  num(1 - 0.3 - p) + ", 0.3, " + num(p) + ", 1.0)");
        }
      }
      ++point;
    }
  }
  db.exec("COMMIT");
}

}  // namespace quillmere::testing
