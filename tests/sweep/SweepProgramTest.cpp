// quillmere-sweep end to end: a run equals quillmere-cli with its seed; the database's
// content is the same whatever the jobs or interruptions; exact export and summary output.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/FileText.h"
#include "support/TempFolder.h"
#include "support/Waiting.h"

namespace {

namespace fs = std::filesystem;
using quillmere::test::ChildProcess;
using quillmere::test::ExitStatus;
using quillmere::test::Finished;
using quillmere::test::linesOf;
using quillmere::test::readFile;
using quillmere::test::waitUntil;

class SweepProgramTest : public ::testing::Test {
 protected:
  // Runs a program in the test's folder to its end.
  Finished run(const std::string& program, const std::string& arguments) const {
    return quillmere::test::run(program, quillmere::test::argumentsOf(arguments), {.folder = dir});
  }
  Finished sweep(const std::string& arguments) const { return run(QUILLMERE_SWEEP, arguments); }

  void write(const std::string& name, const std::string& content) const {
    quillmere::test::writeFile(dir / name, content);
  }

  static std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> result;
    std::stringstream in(line);
    for (std::string field; std::getline(in, field, ',');) result.push_back(field);
    return result;
  }

  // Every table of the database as CSV, without the runs' timing and host columns.
  std::string content(const std::string& database) const {
    std::string all;
    for (const char* table : {"points", "series", "groups"}) {
      all += sweep("export " + database + " --table " + table).output;
    }
    const std::vector<std::string> runs =
        linesOf(sweep("export " + database + " --table runs").output);
    const std::vector<std::string> header = fields(runs.at(0));
    for (const std::string& line : runs) {
      const std::vector<std::string> cells = fields(line);
      for (std::size_t c = 0; c < cells.size(); ++c) {
        if (header[c] != "seconds" && header[c] != "host") all += cells[c] + ",";
      }
      all += "\n";
    }
    return all;
  }

  // Starts a sweep in the background.
  ChildProcess start(const std::string& sweepFile, const std::string& database) const {
    return ChildProcess(QUILLMERE_SWEEP,
                        {"run", sweepFile, "--db", database, "--jobs", "2", "--quiet"},
                        {.folder = dir});
  }

  std::int64_t runsDone(const std::string& database) const {
    for (const std::string& line : linesOf(sweep("status " + database).output)) {
      if (line.rfind("done", 0) == 0) return std::stoll(line.substr(4));
    }
    return 0;
  }

  const quillmere::test::TempFolder folder;
  const fs::path dir = folder.path();
};

constexpr const char* kSmallSweep = R"(generations = 120
replicates = 2
seed = 2024
[parameters]
game = ["punishment", "property"]
migration = [0.05, 0.3]
group-size = 12
groups = 9
[record]
every = 1
groups = 1
window = [60, 120]
)";

// A run of a sweep is repeated exactly by the command line that export gives for it.
TEST_F(SweepProgramTest, ARunEqualsQuillmereCliWithItsSeed) {
  write("s.toml", kSmallSweep);
  ASSERT_EQ(sweep("run s.toml --db r.sqlite --quiet").status, 0);
  const std::vector<std::string> series = linesOf(sweep("export r.sqlite --table series").output);
  const std::vector<std::string> groups = linesOf(sweep("export r.sqlite --table groups").output);
  for (const int r : {0, 3, 5, 6}) {
    const std::string command = sweep("export r.sqlite --command " + std::to_string(r)).output;
    ASSERT_EQ(command.rfind("quillmere-cli ", 0), 0u) << command;
    // The line writes a log of its own, never the default log_property.txt.
    const std::string log = "run-" + std::to_string(r) + ".log";
    ASSERT_EQ(command.substr(command.size() - log.size() - 8), " --log " + log + "\n");
    const std::string arguments = command.substr(14, command.size() - 15);
    ASSERT_EQ(run(QUILLMERE_CLI, arguments + " --groups-csv g.csv --quiet").status, 0);

    // Groups: every group's exact shares and payoff in every generation.
    std::vector<std::string> expected, actual;
    for (const std::string& line : linesOf(readFile(dir / "g.csv"))) {
      if (line[0] != 'r') expected.push_back(line.substr(line.find(',') + 1));
    }
    for (const std::string& line : groups) {
      if (line.rfind(std::to_string(r) + ",", 0) == 0)
        actual.push_back(line.substr(line.find(',') + 1));
    }
    ASSERT_EQ(actual.size(), 120u * 9u);
    EXPECT_EQ(actual, expected) << "run " << r;

    // Series: the log's rows, in the log's number format.
    std::vector<std::string> logRows = linesOf(readFile(dir / log), "\r\n");
    logRows.erase(logRows.begin(), logRows.begin() + 11);
    std::vector<std::string> seriesRows;
    for (const std::string& line : series) {
      const std::vector<std::string> cells = fields(line);
      if (cells[0] != std::to_string(r)) continue;
      std::ostringstream row;
      row << cells[1] << ',' << std::stod(cells[2]) << ',' << std::stod(cells[3]) << ','
          << std::stod(cells[4]);
      seriesRows.push_back(row.str());
    }
    EXPECT_EQ(seriesRows, logRows) << "run " << r;
  }
}

TEST_F(SweepProgramTest, OneJobAndTwoJobsGiveTheSameDatabase) {
  write("s.toml", kSmallSweep);
  ASSERT_EQ(sweep("run s.toml --db one.sqlite --jobs 1 --quiet").status, 0);
  ASSERT_EQ(sweep("run s.toml --db two.sqlite --jobs 2 --quiet").status, 0);
  const std::string one = content("one.sqlite");
  EXPECT_GT(linesOf(one).size(), 8u * 120u * 9u);
  EXPECT_EQ(content("two.sqlite"), one);
}

// Killed or stopped part way, then run again: the same content as a sweep never stopped.
TEST_F(SweepProgramTest, AStoppedSweepRunAgainEqualsAnUninterruptedOne) {
  constexpr std::int64_t kRuns = 30;
  write("s.toml",
        "generations = 1000\nreplicates = 15\nseed = 3\n"
        "[parameters]\nmigration = [0.1, 0.2]\n[record]\ngroups = 250\n");
  ASSERT_EQ(sweep("run s.toml --db whole.sqlite --quiet").status, 0);
  const std::string whole = content("whole.sqlite");
  const struct {
    int signal;
    ExitStatus stopped;
  } cases[] = {{SIGKILL, ExitStatus::killedBy(SIGKILL)},
               {SIGINT, ExitStatus::exited(130)},
               {SIGTERM, ExitStatus::exited(143)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(strsignal(c.signal));
    const std::string database = "stopped" + std::to_string(c.signal) + ".sqlite";
    ChildProcess child = start("s.toml", database);
    // The signal comes once some runs are stored, or not at all if the sweep ended first.
    ASSERT_TRUE(waitUntil([&] { return child.exited() || runsDone(database) >= 3; }));
    child.signal(c.signal);
    const ExitStatus status = child.wait();
    const std::int64_t done = runsDone(database);
    EXPECT_GE(done, 3);
    if (done < kRuns) {
      EXPECT_EQ(status, c.stopped) << "a sweep stopped part way must say so";
    } else {
      // All runs were in before the signal landed, or as it did.
      EXPECT_TRUE(status == 0 || status == c.stopped || status == ExitStatus::killedBy(c.signal))
          << status;
    }
    EXPECT_EQ(sweep("run s.toml --db " + database + " --quiet").status, 0);
    EXPECT_EQ(content(database), whole);
  }
}

constexpr const char* kSeries = R"(run,generation,grabber,sharer,punisher,payoff
0,0,0.375,0.25,0.375,0.025
0,5,0,0.875,0.125,1
1,0,0.625,0.125,0.25,-0.125
1,5,0,0.625,0.375,0.625
2,0,0.375,0.5,0.125,-0.125
2,5,0,0.375,0.625,0.625
3,0,0.625,0.375,0,0.1
3,5,0.75,0.25,0,0.175
)";

constexpr const char* kSummary =
    R"(point,migration,metric,n,mean,sd,q1,median,q3,count,share,ci_low,ci_high,cut
0,0,grabber_share_mean,2,0.07500000000000001,0.07071067811865475,0.05,0.07500000000000001,0.1,,,0,0.7103102368087346,low
0,0,grabber_share_sd,2,0.0721450235429066,0.02297152924789526,0.06402336149020067,0.0721450235429066,0.08026668559561252,,,0,0.27853602522231125,low
0,0,sharer_share_mean,2,0.7,0.03535533905932729,0.6875,0.7,0.7125,,,0.38234488159563335,1,high
0,0,sharer_share_sd,2,0.10269797953221865,0.04841229182759273,0.0855816496101822,0.10269797953221865,0.1198143094542551,,,0,0.5376651641748349,low
0,0,punisher_share_mean,2,0.225,0.03535533905932737,0.21250000000000002,0.225,0.2375,,,0,0.5426551184043673,low
0,0,punisher_share_sd,2,0.13376096406869614,0.012389874205413426,0.12938048203434807,0.13376096406869614,0.13814144610304419,,,0.022442360925573168,0.24507956721181912,
0,0,payoff_mean,2,0.9099999999999999,0.06363961030678937,0.8875,0.9099999999999999,0.9325,,,0.33822078687213786,1.481779213127862,
0,0,payoff_sd,2,0.12716366023844225,0.03753407824263227,0.11389335961296639,0.12716366023844225,0.14043396086391813,,,0,0.4643939735542091,low
0,0,grabber_top_share,2,0,0,0,0,0,,,0,0,
0,0,sharer_top_share,2,1,0,1,1,1,,,1,1,
0,0,punisher_top_share,2,0,0,0,0,0,,,0,0,
0,0,grabber_final,2,0.0625,0.08838834764831845,0.03125,0.0625,0.09375,,,0,0.8566377960109184,low
0,0,sharer_final,2,0.8125,0.08838834764831845,0.78125,0.8125,0.84375,,,0.018362203989081616,1,high
0,0,punisher_final,2,0.125,0,0.125,0.125,0.125,,,0.125,0.125,
0,0,grabber_leads,2,,,,,,0,0,0,0.6576197724933469,
0,0,sharer_leads,2,,,,,,2,1,0.34238022750665303,1,
0,0,punisher_leads,2,,,,,,0,0,0,0.6576197724933469,
0,0,grabber_settled,2,,,,,,0,0,0,0.6576197724933469,
0,0,sharer_settled,2,,,2,3,4,2,1,0.34238022750665303,1,
0,0,punisher_settled,2,,,,,,0,0,0,0.6576197724933469,
0,0,grabber_first_majority,2,,,0,0,0,1,0.5,0.09453120573423074,0.9054687942657693,
0,0,sharer_first_majority,2,,,1,1,1,2,1,0.34238022750665303,1,
0,0,punisher_first_majority,2,,,4,4,4,1,0.5,0.09453120573423074,0.9054687942657693,
0,0,grabber_group_sd,2,0.07500000000000001,0.07071067811865475,0.05,0.07500000000000001,0.1,,,0,0.7103102368087346,low
0,0,sharer_group_sd,2,0.15,0.03535533905932737,0.1375,0.15,0.16249999999999998,,,0,0.46765511840436724,low
0,0,punisher_group_sd,2,0.1,0,0.1,0.1,0.1,,,0.1,0.1,
0,0,grabber_majority_groups,2,0,0,0,0,0,,,0,0,
0,0,sharer_majority_groups,2,0.75,0.3535533905932738,0.625,0.75,0.875,,,0,1,both
0,0,punisher_majority_groups,2,0,0,0,0,0,,,0,0,
1,0.5,grabber_share_mean,2,0.3,0.3889087296526011,0.16249999999999998,0.3,0.4375,,,0,1,both
1,0.5,grabber_share_sd,2,0.09921181378744348,0.06124975110162712,0.07755675661246911,0.09921181378744348,0.12086687096241785,,,0,0.6495189938650299,low
1,0.5,sharer_share_mean,2,0.3375,0.08838834764831845,0.30625,0.3375,0.36875,,,0,1,both
1,0.5,sharer_share_sd,2,0.12075657134652548,0.022873586366440213,0.11266953733164246,0.12075657134652548,0.1288436053614085,,,0,0.3262675911495504,low
1,0.5,punisher_share_mean,2,0.3625,0.4772970773009195,0.19374999999999998,0.3625,0.53125,,,0,1,both
1,0.5,punisher_share_sd,2,0.09921181378744351,0.061249751101627135,0.07755675661246912,0.09921181378744351,0.12086687096241788,,,0,0.6495189938650299,low
1,0.5,payoff_mean,2,0.6325000000000001,0.35001785668734103,0.50875,0.6325000000000001,0.75625,,,-2.5122856722032365,3.777285672203237,
1,0.5,payoff_sd,2,0.16762954595670554,0.007118331595078614,0.16511283568589827,0.16762954595670554,0.1701462562275128,,,0.10367387403168386,0.2315852178817272,
1,0.5,grabber_top_share,2,0.4,0.5656854249492381,0.2,0.4,0.6000000000000001,,,0,1,both
1,0.5,sharer_top_share,2,0.1,0.14142135623730953,0.05,0.1,0.15000000000000002,,,0,1,both
1,0.5,punisher_top_share,2,0.5,0.7071067811865476,0.25,0.5,0.75,,,0,1,both
1,0.5,grabber_final,2,0.1875,0.2651650429449553,0.09375,0.1875,0.28125,,,0,1,both
1,0.5,sharer_final,2,0.375,0.3535533905932738,0.25,0.375,0.5,,,0,1,both
1,0.5,punisher_final,2,0.4375,0.6187184335382291,0.21875,0.4375,0.65625,,,0,1,both
1,0.5,grabber_leads,2,,,,,,1,0.5,0.09453120573423074,0.9054687942657693,
1,0.5,sharer_leads,2,,,,,,0,0,0,0.6576197724933469,
1,0.5,punisher_leads,2,,,,,,1,0.5,0.09453120573423074,0.9054687942657693,
1,0.5,grabber_settled,2,,,,,,0,0,0,0.6576197724933469,
1,0.5,sharer_settled,2,,,9,9,9,1,0.5,0.09453120573423074,0.9054687942657693,
1,0.5,punisher_settled,2,,,4,4,4,1,0.5,0.09453120573423074,0.9054687942657693,
1,0.5,grabber_first_majority,2,,,0.25,0.5,0.75,2,1,0.34238022750665303,1,
1,0.5,sharer_first_majority,2,,,9,9,9,1,0.5,0.09453120573423074,0.9054687942657693,
1,0.5,punisher_first_majority,2,,,4,4,4,1,0.5,0.09453120573423074,0.9054687942657693,
1,0.5,grabber_group_sd,2,0.1,0.10606601717798211,0.0625,0.1,0.13749999999999998,,,0,1.052965355213102,low
1,0.5,sharer_group_sd,2,0.11249999999999999,0.05303300858899107,0.09375,0.11249999999999999,0.13124999999999998,,,0,0.588982677606551,low
1,0.5,punisher_group_sd,2,0.0625,0.05303300858899107,0.043750000000000004,0.0625,0.08125000000000002,,,0,0.538982677606551,low
1,0.5,grabber_majority_groups,2,0,0,0,0,0,,,0,0,
1,0.5,sharer_majority_groups,2,0.25,0.3535533905932738,0.125,0.25,0.375,,,0,1,both
1,0.5,punisher_majority_groups,2,0.5,0.7071067811865476,0.25,0.5,0.75,,,0,1,both
)";

TEST_F(SweepProgramTest, ExportAndSummaryGiveExactTables) {
  write("s.toml", R"(generations = 10
replicates = 2
seed = 1
[parameters]
migration = [0, 0.5]
groups = 2
group-size = 4
[record]
every = 5
groups = "none"
window = [5, 10]
)");
  ASSERT_EQ(sweep("run s.toml --db r.sqlite --quiet").status, 0);
  EXPECT_EQ(sweep("export r.sqlite --table points").output,
            "point,game,competition,groups,group_size,migration,mutation,value,cost,base_line,"
            "cows,dead_weight_loss,ambiguity,win_constant,games,second_order_cost,conformism,"
            "rounds\n"
            "0,punishment,1,2,4,0,0.2,2,3,0,3,0,0,0.2,5,0,1,10\n"
            "1,punishment,1,2,4,0.5,0.2,2,3,0,3,0,0,0.2,5,0,1,10\n");
  EXPECT_EQ(sweep("export r.sqlite --table series").output, kSeries);
  EXPECT_EQ(sweep("export r.sqlite --table groups").output,
            "run,generation,grp,grabber,sharer,punisher,mean_payoff\n");
  ASSERT_EQ(sweep("summary r.sqlite --csv summary.csv").status, 0);
  EXPECT_EQ(readFile(dir / "summary.csv"), kSummary);
  EXPECT_EQ(linesOf(sweep("summary r.sqlite").output).front(),
            "point  migration  metric                    n       mean          sd         q1     "
            "median         q3  count  share     ci_low   ci_high  cut");
  // The runs with their point's parameters, the swept one first.
  const std::string runs = linesOf(sweep("export r.sqlite --table runs").output).front();
  EXPECT_EQ(runs.rfind("run,point,replicate,migration,game,competition,groups,group_size,mutation,"
                       "value,cost,base_line,cows,dead_weight_loss,ambiguity,win_constant,games,"
                       "second_order_cost,conformism,rounds,seed,status,message,seconds,host,"
                       "grabber_share_mean,",
                       0),
            0u)
      << runs;
}

// Reports name parameters and metrics as the database does, and take either spelling.
TEST_F(SweepProgramTest, ReportsSpellNamesAsTheDatabaseAndAcceptHyphens) {
  write("s.toml",
        "generations = 10\nreplicates = 2\n[parameters]\ngroup-size = [4, 6]\ngroups = 2\n");
  ASSERT_EQ(sweep("run s.toml --db r.sqlite --quiet").status, 0);
  const Finished csv =
      sweep("summary r.sqlite --metric punisher-leads --where group-size=6 --csv s.csv");
  ASSERT_EQ(csv.status, 0) << csv.errors;
  const std::vector<std::string> rows = linesOf(readFile(dir / "s.csv"));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].rfind("point,group_size,metric,", 0), 0u) << rows[0];
  EXPECT_EQ(rows[1].rfind("1,6,punisher_leads,2,", 0), 0u) << rows[1];
  const Finished compare =
      sweep("compare r.sqlite --metric punisher-share-mean --by group-size --csv c.csv");
  ASSERT_EQ(compare.status, 0) << compare.errors;
  EXPECT_EQ(readFile(dir / "c.csv").rfind("group_size,group_size_ref,metric,test,", 0), 0u);
  EXPECT_NE(readFile(dir / "c.csv").find("\n6,4,punisher_share_mean,welch,2,2,"),
            std::string::npos);
}

TEST_F(SweepProgramTest, BadInputIsOneErrorLineWithStatusTwoAndNothingWritten) {
  write("bad.toml", "generations = 10\n[parameters]\ngroup-size = 7\n");
  write("good.toml", "generations = 10\n");
  write("other.toml", "generations = 11\n");
  write("notes.txt", "not a database\n");
  write("nan.toml", "[parameters]\nmigration = { from = 0, to = nan, step = 0.1 }\n");
  write("infinite.toml", "[parameters]\nmutation = { from = 0, to = 1, step = inf }\n");
  write("twice.toml", "[parameters]\nconformism = [1, 2, 1.0]\n");
  write("spelled-twice.toml", "[parameters]\ngroup-size = 4\ngroup_size = 6\n");
  write("escape.toml", "[parameters]\n\"\\u001b]0;title\\u0007\" = 1\n");
  write("big.toml", "# " + std::string(5 << 20, 'x') + "\n");
  ASSERT_EQ(sweep("run good.toml --db r.sqlite --quiet").status, 0);
  const struct {
    std::string arguments;
    std::string error;
  } cases[] = {
      {"run bad.toml --db new.sqlite",
       "error: bad.toml:3: group-size: Group size must be even number!\n"},
      {"plan bad.toml", "error: bad.toml:3: group-size: Group size must be even number!\n"},
      {"run missing.toml --db new.sqlite",
       "error: missing.toml: cannot read the file: No such file or directory\n"},
      {"run . --db new.sqlite", "error: .: not a regular file\n"},
      {"plan /dev/zero", "error: /dev/zero: not a regular file\n"},
      {"run big.toml --db new.sqlite",
       "error: big.toml: larger than 4 MiB, the most a sweep file may be\n"},
      {"run nan.toml --db new.sqlite",
       "error: nan.toml:2: migration: a range's numbers must be finite\n"},
      {"plan infinite.toml",
       "error: infinite.toml:2: mutation: a range's numbers must be finite\n"},
      {"run twice.toml --db new.sqlite",
       "error: twice.toml:2: conformism: '1' is in the list twice\n"},
      {"plan spelled-twice.toml",
       "error: spelled-twice.toml:3: group_size: given twice, also as 'group-size'\n"},
      {"plan escape.toml",
       "error: escape.toml:2: \\x1b]0;title\\x07: not an option that defines a run\n"},
      {"run good.toml --db notes.txt", "error: notes.txt is not a Quillmere sweep database\n"},
      {"status notes.txt", "error: notes.txt is not a Quillmere sweep database\n"},
      {"export missing.sqlite", "error: missing.sqlite does not exist\n"},
      {"export r.sqlite --command 5", "error: --command: run 5 is not in r.sqlite\n"},
      {"export r.sqlite --table everything",
       "error: --table: everything not in {runs,series,groups,points}\n"},
      {"run good.toml --db r.sqlite --jobs 0", "error: --jobs: Value 0 not in range 1 to 1024\n"},
      {"summary r.sqlite --where rounds=11 --csv new.sqlite",
       "error: --where: no point has rounds=11 (the sweep has 10)\n"},
      {"summary r.sqlite --where rounds --csv new.sqlite",
       "error: --where: 'rounds' is not KEY=VALUE[,VALUE...]\n"},
      {"summary r.sqlite --where game=punishment,war --csv new.sqlite",
       "error: --where: no point has game=war (the sweep has punishment)\n"},
      {"compare r.sqlite --metric payoff_mean --by migration --csv new.sqlite",
       "error: --by: 'migration' is not a swept parameter (the sweep sweeps none)\n"},
      {"compare r.sqlite --by migration", "error: --metric is required\n"},
      {"fly", "error: A subcommand is required\n"},
  };
  for (const auto& c : cases) {
    const Finished output = sweep(c.arguments);
    EXPECT_EQ(output.status, 2) << c.arguments;
    EXPECT_EQ(output.errors, c.error) << c.arguments;
    EXPECT_FALSE(fs::exists(dir / "new.sqlite")) << c.arguments;
  }
  const Finished other = sweep("run other.toml --db r.sqlite");
  EXPECT_EQ(other.status, 2);
  EXPECT_EQ(other.errors,
            "error: r.sqlite holds a sweep this file does not only extend: generations changed "
            "from 10 to 11; give another --db\n");
  EXPECT_EQ(readFile(dir / "notes.txt"), "not a database\n");
}

TEST_F(SweepProgramTest, StatusTellsRunsDoneAndTheSweepFile) {
  write("s.toml", "generations = 10\nreplicates = 3\n");
  ASSERT_EQ(sweep("run s.toml --db r.sqlite --quiet").status, 0);
  const std::vector<std::string> status = linesOf(sweep("status r.sqlite").output);
  ASSERT_EQ(status.size(), 8u);
  EXPECT_EQ(status[0], "runs     3");
  EXPECT_EQ(status[1], "done     3");
  EXPECT_EQ(status[2], "failed   0");
  EXPECT_EQ(status[3], "left     0");
  EXPECT_EQ(status[5], "sweep file:");
  EXPECT_EQ(status[6], "generations = 10");
}

TEST_F(SweepProgramTest, PlanCountsPointsRunsAndGenerationsAndWritesNothing) {
  write("s.toml", kSmallSweep);
  const Finished plan = sweep("plan s.toml");
  EXPECT_EQ(plan.status, 0);
  const std::vector<std::string> output = linesOf(plan.output);
  ASSERT_EQ(output.size(), 5u);
  EXPECT_EQ(output[0], "points       4");
  EXPECT_EQ(output[1], "replicates   2");
  EXPECT_EQ(output[2], "runs         8");
  EXPECT_EQ(output[3], "generations  960 in all, 120 per run");
  EXPECT_EQ(output[4].rfind("estimate     ", 0), 0u);
  // Only the sweep file.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

}  // namespace
