// quillmere-sweep end to end: a run equals quillmere-cli with its seed; the database's
// content is the same whatever the jobs or interruptions; exact export and summary output;
// and a table of faults per mistake a user or a batch system makes, none of which loses a
// result or ends in a false success.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "SweepContent.h"
#include "run/ParameterTable.h"
#include "support/ChildProcess.h"
#include "support/FileText.h"
#include "support/SqliteFile.h"
#include "support/TempFolder.h"
#include "support/Waiting.h"
#include "support/Workload.h"
#include "sweep/execute/MetricTable.h"
#include "sweep/plan/NumberText.h"

namespace {

namespace fs = std::filesystem;
using quillmere::test::argumentsOf;
using quillmere::test::ChildProcess;
using quillmere::test::ExitStatus;
using quillmere::test::Finished;
using quillmere::test::Launch;
using quillmere::test::linesOf;

// A parameter's cell in an exported table at its default value.
std::string defaultCell(const quillmere::Parameter& parameter) {
  // The value comes as a variant, and the lambda is compiled once for each alternative. if
  // constexpr drops the branch that does not fit the type, so text is returned as it stands and
  // numberText is asked only for the other types.
  return std::visit(
      [](const auto& value) -> std::string {
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>) {
          return value;
        } else {
          return quillmere::numberText(value);
        }
      },
      parameter.valueIn(quillmere::defaultRunParameters()));
}

// The points table as export writes it, read off the parameter table: every column in the
// table's order, each point at the defaults but for the cells it gives.
std::string pointsExport(const std::vector<std::map<std::string, std::string>>& points) {
  // Lines are built as an export prints them: the cells joined by commas, no comma at the end, one
  // newline per row. The header and the rows walk kParameters in the same order, so a parameter
  // added to the table turns up in both without a change here.
  std::string text = "point";
  for (const quillmere::Parameter& p : quillmere::kParameters) text.append(",").append(p.column);
  text += "\n";
  // The index in the vector is the point's number, so the caller must list the points in the order
  // in which the sweep numbers them.
  for (std::size_t i = 0; i < points.size(); ++i) {
    text += std::to_string(i);
    for (const quillmere::Parameter& p : quillmere::kParameters) {
      // Cells are looked up by column name, as in group_size, not by the option's spelling
      // group-size. A key that is no column is never looked up, so its value would not show and
      // the cell would hold the default.
      const auto given = points[i].find(std::string(p.column));
      text.append(",").append(given != points[i].end() ? given->second : defaultCell(p));
    }
    text += "\n";
  }
  return text;
}
using quillmere::test::readFile;
using quillmere::test::scaledGenerations;
using quillmere::test::waitUntil;

// GoogleTest makes a new object of this class for each test, so each test has a folder of its own.
// The programs run with that folder as their working folder, which is why the arguments and the
// expected error messages can use bare names such as r.sqlite. A test reads its results through
// the program's own commands, through the files, or through content(), which dumps the database's
// tables without the program.
class SweepProgramTest : public ::testing::Test {
 protected:
  // Runs a program in the test's folder to its end.
  Finished run(const std::string& program, const std::string& arguments) const {
    // The one string is cut into arguments by argumentsOf. Cases with an empty argument, such as
    // an empty --db, use the overload that takes a vector.
    return quillmere::test::run(program, quillmere::test::argumentsOf(arguments), {.folder = dir});
  }
  // QUILLMERE_SWEEP and QUILLMERE_CLI are not defined in this file: the build must supply them as
  // the paths of the two programs.
  Finished sweep(const std::string& arguments) const { return run(QUILLMERE_SWEEP, arguments); }

  void write(const std::string& name, const std::string& content) const {
    quillmere::test::writeFile(dir / name, content);
  }

  // Splits at bare commas and knows nothing of quotes. An empty cell between two commas is kept as
  // an empty string, so "0,0,x,,2" gives five cells and positions stay right. An empty cell after
  // the last comma is not returned: "a,b," gives two.
  static std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> result;
    std::stringstream in(line);
    for (std::string field; std::getline(in, field, ',');) result.push_back(field);
    return result;
  }

  std::string content(const std::string& database) const {
    return quillmere::testing::sweepContent(dir / database);
  }

  // Starts a sweep in the background.
  ChildProcess start(const std::string& sweepFile, const std::string& database) const {
    // Two jobs and --quiet are fixed here. A test that needs other options, such as a shard or a
    // precision, builds its ChildProcess itself. The caller owns the process and has to wait for
    // it before it opens the same database for writing, as a second writer is refused while the
    // first one runs.
    return ChildProcess(QUILLMERE_SWEEP,
                        {"run", sweepFile, "--db", database, "--jobs", "2", "--quiet"},
                        {.folder = dir});
  }

  Finished sweep(const std::vector<std::string>& arguments, const Launch& launch = {}) const {
    // The launch is copied so that a hook set by the caller, such as a limit set in the child, is
    // kept, while the folder is the test's own whatever the caller put there.
    Launch inFolder = launch;
    inFolder.folder = dir;
    return quillmere::test::run(QUILLMERE_SWEEP, arguments, inFolder);
  }

  // Runs SQL on a database with SQLite alone, as another program would.
  void change(const std::string& database, const std::string& sql) const {
    quillmere::test::executeSql(dir / database, sql);
  }

  // Every file under the test's folder with a hash of its bytes.
  std::map<std::string, std::size_t> files() const {
    // The keys are paths relative to the test's folder, and comparing two such maps shows a file
    // added, removed or changed. Folders themselves are not listed, nor are permissions or times.
    // std::hash promises equal results only within one execution of a program, so a map is of use
    // only against another one made in the same test.
    std::map<std::string, std::size_t> all;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir)) {
      // is_regular_file follows symbolic links: a link to a database is listed under its own name
      // with the hash of the database's bytes.
      if (entry.is_regular_file()) {
        all[entry.path().lexically_relative(dir)] = std::hash<std::string>{}(readFile(entry));
      }
    }
    return all;
  }

  // Reads the count from the line that status prints, such as "done     3": substr(4) leaves the
  // spaces and the number, and stoll skips the spaces. With no such line, as when the database has
  // not been made yet, the answer is 0, so a waiting loop can start asking before the sweep has
  // created its file.
  std::int64_t runsDone(const std::string& database) const {
    for (const std::string& line : linesOf(sweep("status " + database).output)) {
      if (line.rfind("done", 0) == 0) return std::stoll(line.substr(4));
    }
    return 0;
  }

  // Members are initialised in the order they are declared, and dir is taken from folder, so
  // folder must stay first.
  const quillmere::test::TempFolder folder;
  const fs::path dir = folder.path();
};

// Two games by two migrations make 4 points, the game outermost; with 2 replicates that is runs 0
// to 7, run = point * 2 + replicate. Each run records 120 series rows and 120 * 9 = 1080 group
// rows. Tests below rely on these figures, among them the 960 generations of the plan and the row
// counts in the refusals, so a change here has to be carried into them.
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
  // The tables are exported once and filtered by run in the loop, since each data row begins with
  // its run's number.
  const std::vector<std::string> series = linesOf(sweep("export r.sqlite --table series").output);
  const std::vector<std::string> groups = linesOf(sweep("export r.sqlite --table groups").output);
  // Runs 0, 3, 5 and 6 are points 0, 1, 2 and 3 with replicates 0, 1, 1 and 0: each point is
  // repeated once, and both replicates occur.
  for (const int r : {0, 3, 5, 6}) {
    const std::string command = sweep("export r.sqlite --command " + std::to_string(r)).output;
    // The program by its path: the line runs as printed.
    const std::string program = std::string(QUILLMERE_CLI) + " ";
    // The program's path must be the very start of the line, since the arguments are cut out below
    // by the length of this prefix.
    ASSERT_EQ(command.rfind(program, 0), 0u) << command;
    // The line writes a log of its own, never the default log_property.txt.
    const std::string log = "run-" + std::to_string(r) + ".log";
    // The 8 are the seven characters of " --log " and the final newline, so the substring is
    // exactly the end of the line from the log option on.
    ASSERT_EQ(command.substr(command.size() - log.size() - 8), " --log " + log + "\n");
    // What is left between the program with its space and the final newline: the arguments alone,
    // to which the options for the group table and for silence are added.
    const std::string arguments =
        command.substr(program.size(), command.size() - program.size() - 1);
    // g.csv is written anew by each pass of the loop and read before the next one. The log has the
    // run's number in its name, so the logs of the four runs stay apart.
    ASSERT_EQ(run(QUILLMERE_CLI, arguments + " --groups-csv g.csv --quiet").status, 0);

    // Groups: every group's exact shares and payoff in every generation.
    std::vector<std::string> expected, actual;
    // The first cell is dropped here and in the export below, so the rows are compared from the
    // generation on. The header is told from the data by its first letter, an r.
    for (const std::string& line : linesOf(readFile(dir / "g.csv"))) {
      if (line[0] != 'r') expected.push_back(line.substr(line.find(',') + 1));
    }
    for (const std::string& line : groups) {
      // The comma belongs to the prefix: without it run 1 would also match the rows of a run 10.
      if (line.rfind(std::to_string(r) + ",", 0) == 0)
        actual.push_back(line.substr(line.find(',') + 1));
    }
    // 120 generations of 9 groups. Without this count two empty lists would compare equal and the
    // test would pass on nothing.
    ASSERT_EQ(actual.size(), 120u * 9u);
    EXPECT_EQ(actual, expected) << "run " << r;

    // Series: the log's rows, in the log's number format.
    std::vector<std::string> logRows = linesOf(readFile(dir / log), "\r\n");
    // The first 11 lines of the log come before its data rows, and the export has nothing to match
    // them. A change in the log's heading changes this number.
    logRows.erase(logRows.begin(), logRows.begin() + 11);
    std::vector<std::string> seriesRows;
    for (const std::string& line : series) {
      const std::vector<std::string> cells = fields(line);
      if (cells[0] != std::to_string(r)) continue;
      // The exported text is read back as a double and printed by a stream at its default of six
      // significant digits, so 0.123456789 becomes 0.123457. Comparing the export's own digits
      // with the log's rounded ones would fail. Cells 1 to 4 are the generation and the three
      // shares; the payoff is left out of this comparison.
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
  // 8 runs of 120 generations of 9 groups are 8640 group rows, and the dump must have more lines
  // than that. This keeps the comparison below from being met by two dumps that both lack the
  // results.
  EXPECT_GT(linesOf(one).size(), 8u * 120u * 9u);
  EXPECT_EQ(content("two.sqlite"), one);
}

// A growth rewrites the numbers of every done run. Readers started meanwhile read the sweep
// as it was or as it grew, never "database is locked"; a growth stopped part way, by a kill
// or a signal, leaves the sweep as it was, readable, and growing it again ends as one run.
TEST_F(SweepProgramTest, AGrowthBlocksNoReaderAndAStoppedOneLeavesTheSweepAsItWas) {
  // Two points of 40 replicates are 80 runs, and the grown file has 82. As run = point *
  // replicates + replicate, the first run of point 1 moves from 40 to 41, and its series and group
  // rows have to move with it. Recording each generation gives the growth many rows to rewrite,
  // and so time in which it can be read or stopped.
  const std::string first = "generations = " + std::to_string(scaledGenerations(120)) +
                            "\nreplicates = 40\nseed = 6\n[parameters]\n"
                            "migration = [0.1, 0.2]\ngroup-size = 12\ngroups = 9\n"
                            "[record]\nevery = 1\ngroups = 1\n";
  write("first.toml", first);
  write("grown.toml",
        std::string(first).replace(first.find("replicates = 40"), 15, "replicates = 41"));
  ASSERT_EQ(sweep("run first.toml --db before.sqlite --quiet").status, 0);
  ASSERT_EQ(sweep("run grown.toml --db whole.sqlite --quiet").status, 0);
  // What a sweep run whole from the edited file holds; each case below must end at exactly this,
  // whatever happened to its growth.
  const std::string whole = content("whole.sqlite");

  const struct {
    const char* name;
    int signal;  // 0: none, the growth ends
  } cases[] = {
      {"read meanwhile", 0}, {"killed", SIGKILL}, {"interrupted", SIGINT}, {"terminated", SIGTERM}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts again from the sweep with 40 replicates, replacing the database that the
    // case before it had grown.
    fs::copy_file(dir / "before.sqlite", dir / "g.sqlite", fs::copy_options::overwrite_existing);
    ChildProcess growing = start("grown.toml", "g.sqlite");
    if (c.signal == 0) {
      // As many readers as fit are started one after another while the growth runs, and each must
      // succeed. The status is asserted inside the loop, so the error text of the first reader
      // that fails is shown.
      while (!growing.exited()) {
        const Finished status = sweep("status g.sqlite");
        ASSERT_EQ(status.status, 0) << status.errors;
      }
    } else {
      // Once the growth has begun writing: a journal or a write-ahead log is beside the file.
      ASSERT_TRUE(waitUntil([&] {
        // The growth may end before either file is seen, so its exit ends the wait too. Otherwise
        // a fast machine would wait here for a file that is already gone.
        return growing.exited() || fs::exists(dir / "g.sqlite-wal") ||
               fs::exists(dir / "g.sqlite-journal");
      }));
      growing.signal(c.signal);
      const ExitStatus stopped = growing.wait();
      // A growth that finished before the signal reached it ends with 0, which is accepted. One
      // that was stopped by SIGINT or SIGTERM must exit with 128 plus the signal's number, 130 or
      // 143. SIGKILL leaves the program no say in its status, so nothing is asked of it.
      if (c.signal != SIGKILL && stopped != 0) {
        EXPECT_EQ(stopped, 128 + c.signal) << "a stopped growth must say so";
      }
      const Finished status = sweep("status g.sqlite");
      EXPECT_EQ(status.status, 0) << status.errors;
    }
    // In the case without a signal this is the first wait. In all cases the process must be gone
    // before the next line opens the database for writing.
    growing.wait();
    // Run again in all cases: after a stopped growth this does the growing and the missing runs,
    // and after a finished one it must leave the sweep as it is.
    EXPECT_EQ(sweep("run grown.toml --db g.sqlite --quiet").status, 0);
    EXPECT_EQ(content("g.sqlite"), whole);
  }
}

// Killed or stopped part way, then run again: the same content as a sweep never stopped.
TEST_F(SweepProgramTest, AStoppedSweepRunAgainEqualsAnUninterruptedOne) {
  // Two migrations of 15 replicates; a count below this means that the sweep was really stopped
  // part way.
  constexpr std::int64_t kRuns = 30;
  // Groups recorded four times a run.
  const int generations = scaledGenerations(1000);
  write("s.toml", "generations = " + std::to_string(generations) +
                      "\nreplicates = 15\nseed = 3\n[parameters]\nmigration = [0.1, 0.2]\n"
                      "[record]\ngroups = " +
                      std::to_string(generations / 4) + "\n");
  ASSERT_EQ(sweep("run s.toml --db whole.sqlite --quiet").status, 0);
  const std::string whole = content("whole.sqlite");
  const struct {
    int signal;
    // SIGKILL cannot be caught, so the status shows a death by that signal. The other two are
    // caught and turned into ordinary exits with 128 + 2 and 128 + 15.
    ExitStatus stopped;
  } cases[] = {{SIGKILL, ExitStatus::killedBy(SIGKILL)},
               {SIGINT, ExitStatus::exited(130)},
               {SIGTERM, ExitStatus::exited(143)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(strsignal(c.signal));
    // The signal's number is part of the name, as in stopped9.sqlite, so each case begins with no
    // database at all.
    const std::string database = "stopped" + std::to_string(c.signal) + ".sqlite";
    ChildProcess child = start("s.toml", database);
    // The signal comes once some runs are stored, or not at all if the sweep ended first.
    ASSERT_TRUE(waitUntil([&] { return child.exited() || runsDone(database) >= 3; }));
    child.signal(c.signal);
    const ExitStatus status = child.wait();
    // Counted after the wait, when nothing writes any longer, so this number decides which outcome
    // is asked for below. The count seen while polling may already be out of date.
    const std::int64_t done = runsDone(database);
    EXPECT_GE(done, 3);
    if (done < kRuns) {
      EXPECT_EQ(status, c.stopped) << "a sweep stopped part way must say so";
    } else {
      // All runs were in before the signal landed, or as it did.
      EXPECT_TRUE(status == 0 || status == c.stopped || status == ExitStatus::killedBy(c.signal))
          << status;
    }
    // The same command as at first: it finds the stored runs and does only the rest. The
    // comparison after it would show a run lost, stored twice or given another seed.
    EXPECT_EQ(sweep("run s.toml --db " + database + " --quiet").status, 0);
    EXPECT_EQ(content(database), whole);
  }
}

// A file that gives the same runs in other words, here a fixed value spelled as a list of one
// (which sweeps it), describes the sweep from then on, as if the sweep had been run from it.
TEST_F(SweepProgramTest, AFileWithTheSameRunsInOtherWordsBecomesTheSweepsDescription) {
  // This text leaves competition out, so it stands at its default. The two files give the same
  // points only because the 1 in the second one is that default; with another default the second
  // run would be refused as a changed sweep.
  const std::string base =
      "generations = 20\nreplicates = 2\n[parameters]\nmigration = [0.1, 0.2]\n";
  write("a.toml", base);
  write("b.toml", base + "competition = [1]\n");
  ASSERT_EQ(sweep("run a.toml --db grown.sqlite --quiet").status, 0);
  ASSERT_EQ(sweep("run b.toml --db grown.sqlite --quiet").status, 0);
  ASSERT_EQ(sweep("run b.toml --db whole.sqlite --quiet").status, 0);
  EXPECT_EQ(content("grown.sqlite"), content("whole.sqlite"));
  // Cuts the status at the heading of the sweep file, because the lines above it include when the
  // sweep began, which differs between the two databases. If the heading were missing, find would
  // give npos and substr would throw, which fails the test.
  const auto sweepFile = [&](const std::string& database) {
    const std::string text = sweep("status " + database).output;
    return text.substr(text.find("sweep file:"));
  };
  EXPECT_EQ(sweepFile("grown.sqlite"), sweepFile("whole.sqlite"));
}

// A sweep of two points run to a precision: every point ends within the target or at the
// cap, its runs are the first replicates of the same sweep run whole, and a kill part way
// resumes to the same database.
TEST_F(SweepProgramTest, APrecisionRunIsTheWholeSweepCutPerPointAndResumesAfterAKill) {
  // Scaled once and used twice, for the length of a run and for the end of its record window, so
  // that the window fits the run.
  const std::string generations = std::to_string(scaledGenerations(200));
  const std::string sweepFile =
      "generations = " + generations +
      "\nreplicates = 4\nseed = 11\n[parameters]\ngame = \"property\"\n"
      "migration = [0.02, 0.3]\ngroup-size = 12\ngroups = 9\n[record]\nwindow = [0, " +
      generations + "]\n";
  write("p.toml", sweepFile);
  const std::vector<std::string> precision{"--precision", "sharer_leads=0.25", "--max-replicates",
                                           "16", "--quiet"};
  // The database's name stands at index 3. The resumed sweep further down reuses this vector with
  // only that element changed, so that both sweeps follow the same precision rule.
  std::vector<std::string> arguments{"run", "p.toml", "--db", "precise.sqlite"};
  arguments.insert(arguments.end(), precision.begin(), precision.end());
  const Finished precise = sweep(arguments);
  ASSERT_EQ(precise.status, 0) << precise.errors;
  // The line on the precision goes to standard error and is printed in spite of --quiet.
  EXPECT_NE(precise.errors.find("precision: "), std::string::npos) << precise.errors;

  // Wilson's interval is wider than 0.25 at 4 runs whatever their share, so every point grew.
  ASSERT_EQ(sweep("summary precise.sqlite --metric sharer_leads --csv s.csv").status, 0);
  const std::vector<std::string> rows = linesOf(readFile(dir / "s.csv"));
  ASSERT_EQ(rows.size(), 3u);
  const std::vector<std::string> header = fields(rows[0]);
  // Finds a cell by the name in the header, so the test does not depend on the order of the
  // columns. A name that is not there gives the index one past the end, and at() throws instead of
  // reading beyond the row.
  const auto column = [&](const std::vector<std::string>& row, const std::string& name) {
    return std::stod(row.at(
        static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin())));
  };
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const std::vector<std::string> row = fields(rows[r]);
    const double n = column(row, "n"), share = column(row, "share");
    // Wilson's interval is not centred on the share, so the longer of its two sides counts. With
    // none of 4 runs leading it reaches from 0 to 3.84 / (4 + 3.84), about 0.49, all of it on one
    // side. At a share of 0 it takes 12 runs to come within 0.25, as 3.84 / 15.84 is about 0.24.
    const double halfWidth =
        std::max(share - column(row, "ci_low"), column(row, "ci_high") - share);
    EXPECT_GT(n, 4) << rows[r];
    // A point may miss the target only if it used up its replicates; one that stopped earlier must
    // have met it.
    EXPECT_TRUE(halfWidth <= 0.25 || n == 16) << rows[r];
  }

  // status reads the rule back: nothing is left of what it asks for, though the cap is not
  // reached.
  const std::vector<std::string> status = linesOf(sweep("status precise.sqlite").output);
  // The lines are checked by position: four counts, then the precision. The 32 is the cap of 16
  // replicates times 2 points, not the number of runs done.
  ASSERT_GE(status.size(), 6u);
  EXPECT_EQ(status[0], "runs     32 at most: 2 points, each to at most 16 replicates");
  EXPECT_EQ(status[3], "left     0 of those the precision rule asks for");
  EXPECT_EQ(status[4].rfind("precision  ", 0), 0u) << status[4];
  EXPECT_NE(status[4].find(" of 2 points have sharer_leads within ±0.25"), std::string::npos)
      << status[4];

  // The same sweep with the cap's replicates run whole holds every row of the precise one.
  write("w.toml",
        std::string(sweepFile).replace(sweepFile.find("replicates = 4"), 14, "replicates = 16"));
  ASSERT_EQ(sweep("run w.toml --db whole.sqlite --quiet").status, 0);
  // The sweep tables differ: the replicates and the precision asked for.
  const auto resultLines = [&](const std::string& database) {
    return linesOf(quillmere::testing::sweepContent(dir / database, {"sweep"}));
  };
  const std::vector<std::string> wholeLines = resultLines("whole.sqlite");
  // A set, because the comparison goes one way: each line of the precise sweep must be among those
  // of the whole one, which may have more, namely the replicates that the precision did not need.
  const std::set<std::string> whole(wholeLines.begin(), wholeLines.end());
  for (const std::string& line : resultLines("precise.sqlite")) {
    EXPECT_TRUE(whole.contains(line)) << line;
  }
  // Taken before the killed sweep is started; the resumed database must equal it in the sweep
  // table too, unlike in the comparison above.
  const std::string preciseContent = content("precise.sqlite");

  arguments[3] = "killed.sqlite";
  ChildProcess child(QUILLMERE_SWEEP, arguments, {.folder = dir});
  ASSERT_TRUE(waitUntil([&] { return child.exited() || runsDone("killed.sqlite") >= 3; }));
  child.signal(SIGKILL);
  // The killed process has to be gone before the next run opens the same database, which would
  // otherwise find it in use.
  child.wait();
  ASSERT_EQ(sweep(arguments).status, 0);
  EXPECT_EQ(content("killed.sqlite"), preciseContent);
  // A plain run of the file would shrink the sweep the database holds.
  EXPECT_EQ(sweep("run p.toml --db precise.sqlite --quiet").status, 2);
}

// Runs 0 and 1 are at migration 0, runs 2 and 3 at 0.5. Of the generations 0 to 9 only 0 and 5 are
// recorded, as every is 5. Two groups of four make a population of 8, so each share is a multiple
// of 0.125. The figures follow from the seed of 1 in the test's sweep file and change with
// anything that alters a simulation.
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

// Two runs per point, so the figures can be checked by hand. The grabber_final of point 0 is 0 and
// 0.125: mean 0.0625, q1 0.03125, sd 0.125 / sqrt(2), about 0.0884. Student's t for one degree of
// freedom, 12.706, times 0.0625 gives 0.794 to either side; the upper end is 0.8566, and the lower
// one, below 0, is cut to 0, hence "low". Metrics that a run has or has not fill count and share
// instead, with Wilson's interval: none of 2 gives 0 to 0.6576.
constexpr const char* kSummary =
    R"(point,migration,metric,n,missing,mean,sd,q1,median,q3,count,share,ci_low,ci_high,cut,warmup_late
0,0,grabber_share_mean,2,0,0.07500000000000001,0.07071067811865475,0.05,0.07500000000000001,0.1,,,0,0.7103102368087346,low,2
0,0,grabber_share_sd,2,0,0.0721450235429066,0.02297152924789526,0.06402336149020067,0.0721450235429066,0.08026668559561252,,,0,0.27853602522231125,low,2
0,0,sharer_share_mean,2,0,0.7,0.03535533905932729,0.6875,0.7,0.7125,,,0.38234488159563335,1,high,2
0,0,sharer_share_sd,2,0,0.10269797953221865,0.04841229182759273,0.0855816496101822,0.10269797953221865,0.1198143094542551,,,0,0.5376651641748349,low,2
0,0,punisher_share_mean,2,0,0.225,0.03535533905932737,0.21250000000000002,0.225,0.2375,,,0,0.5426551184043673,low,2
0,0,punisher_share_sd,2,0,0.13376096406869614,0.012389874205413426,0.12938048203434807,0.13376096406869614,0.13814144610304419,,,0.022442360925573168,0.24507956721181912,,2
0,0,payoff_mean,2,0,0.9099999999999999,0.06363961030678937,0.8875,0.9099999999999999,0.9325,,,0.33822078687213786,1.481779213127862,,2
0,0,payoff_sd,2,0,0.12716366023844225,0.03753407824263227,0.11389335961296639,0.12716366023844225,0.14043396086391813,,,0,0.4643939735542091,low,2
0,0,grabber_top_share,2,0,0,0,0,0,0,,,0,0,,2
0,0,sharer_top_share,2,0,1,0,1,1,1,,,1,1,,2
0,0,punisher_top_share,2,0,0,0,0,0,0,,,0,0,,2
0,0,grabber_final,2,0,0.0625,0.08838834764831845,0.03125,0.0625,0.09375,,,0,0.8566377960109184,low,2
0,0,sharer_final,2,0,0.8125,0.08838834764831845,0.78125,0.8125,0.84375,,,0.018362203989081616,1,high,2
0,0,punisher_final,2,0,0.125,0,0.125,0.125,0.125,,,0.125,0.125,,2
0,0,grabber_leads,2,0,,,,,,0,0,0,0.6576197724933469,,2
0,0,sharer_leads,2,0,,,,,,2,1,0.34238022750665303,1,,2
0,0,punisher_leads,2,0,,,,,,0,0,0,0.6576197724933469,,2
0,0,grabber_settled,2,0,,,,,,0,0,0,0.6576197724933469,,2
0,0,sharer_settled,2,0,,,2,3,4,2,1,0.34238022750665303,1,,2
0,0,punisher_settled,2,0,,,,,,0,0,0,0.6576197724933469,,2
0,0,grabber_first_majority,2,0,,,0,0,0,1,0.5,0.09453120573423074,0.9054687942657693,,2
0,0,sharer_first_majority,2,0,,,1,1,1,2,1,0.34238022750665303,1,,2
0,0,punisher_first_majority,2,0,,,4,4,4,1,0.5,0.09453120573423074,0.9054687942657693,,2
0,0,grabber_group_sd,2,0,0.07500000000000001,0.07071067811865475,0.05,0.07500000000000001,0.1,,,0,0.7103102368087346,low,2
0,0,sharer_group_sd,2,0,0.15,0.03535533905932737,0.1375,0.15,0.16249999999999998,,,0,0.46765511840436724,low,2
0,0,punisher_group_sd,2,0,0.1,0,0.1,0.1,0.1,,,0.1,0.1,,2
0,0,grabber_majority_groups,2,0,0,0,0,0,0,,,0,0,,2
0,0,sharer_majority_groups,2,0,0.75,0.3535533905932738,0.625,0.75,0.875,,,0,1,both,2
0,0,punisher_majority_groups,2,0,0,0,0,0,0,,,0,0,,2
0,0,warmup_end,2,0,,,,,,0,0,0,0.6576197724933469,,2
1,0.5,grabber_share_mean,2,0,0.3,0.3889087296526011,0.16249999999999998,0.3,0.4375,,,0,1,both,2
1,0.5,grabber_share_sd,2,0,0.09921181378744348,0.06124975110162712,0.07755675661246911,0.09921181378744348,0.12086687096241785,,,0,0.6495189938650299,low,2
1,0.5,sharer_share_mean,2,0,0.3375,0.08838834764831845,0.30625,0.3375,0.36875,,,0,1,both,2
1,0.5,sharer_share_sd,2,0,0.12075657134652548,0.022873586366440213,0.11266953733164246,0.12075657134652548,0.1288436053614085,,,0,0.3262675911495504,low,2
1,0.5,punisher_share_mean,2,0,0.3625,0.4772970773009195,0.19374999999999998,0.3625,0.53125,,,0,1,both,2
1,0.5,punisher_share_sd,2,0,0.09921181378744351,0.061249751101627135,0.07755675661246912,0.09921181378744351,0.12086687096241788,,,0,0.6495189938650299,low,2
1,0.5,payoff_mean,2,0,0.6325000000000001,0.35001785668734103,0.50875,0.6325000000000001,0.75625,,,-2.5122856722032365,3.777285672203237,,2
1,0.5,payoff_sd,2,0,0.16762954595670554,0.007118331595078614,0.16511283568589827,0.16762954595670554,0.1701462562275128,,,0.10367387403168386,0.2315852178817272,,2
1,0.5,grabber_top_share,2,0,0.4,0.5656854249492381,0.2,0.4,0.6000000000000001,,,0,1,both,2
1,0.5,sharer_top_share,2,0,0.1,0.14142135623730953,0.05,0.1,0.15000000000000002,,,0,1,both,2
1,0.5,punisher_top_share,2,0,0.5,0.7071067811865476,0.25,0.5,0.75,,,0,1,both,2
1,0.5,grabber_final,2,0,0.1875,0.2651650429449553,0.09375,0.1875,0.28125,,,0,1,both,2
1,0.5,sharer_final,2,0,0.375,0.3535533905932738,0.25,0.375,0.5,,,0,1,both,2
1,0.5,punisher_final,2,0,0.4375,0.6187184335382291,0.21875,0.4375,0.65625,,,0,1,both,2
1,0.5,grabber_leads,2,0,,,,,,1,0.5,0.09453120573423074,0.9054687942657693,,2
1,0.5,sharer_leads,2,0,,,,,,0,0,0,0.6576197724933469,,2
1,0.5,punisher_leads,2,0,,,,,,1,0.5,0.09453120573423074,0.9054687942657693,,2
1,0.5,grabber_settled,2,0,,,,,,0,0,0,0.6576197724933469,,2
1,0.5,sharer_settled,2,0,,,9,9,9,1,0.5,0.09453120573423074,0.9054687942657693,,2
1,0.5,punisher_settled,2,0,,,4,4,4,1,0.5,0.09453120573423074,0.9054687942657693,,2
1,0.5,grabber_first_majority,2,0,,,0.25,0.5,0.75,2,1,0.34238022750665303,1,,2
1,0.5,sharer_first_majority,2,0,,,9,9,9,1,0.5,0.09453120573423074,0.9054687942657693,,2
1,0.5,punisher_first_majority,2,0,,,4,4,4,1,0.5,0.09453120573423074,0.9054687942657693,,2
1,0.5,grabber_group_sd,2,0,0.1,0.10606601717798211,0.0625,0.1,0.13749999999999998,,,0,1.052965355213102,low,2
1,0.5,sharer_group_sd,2,0,0.11249999999999999,0.05303300858899107,0.09375,0.11249999999999999,0.13124999999999998,,,0,0.588982677606551,low,2
1,0.5,punisher_group_sd,2,0,0.0625,0.05303300858899107,0.043750000000000004,0.0625,0.08125000000000002,,,0,0.538982677606551,low,2
1,0.5,grabber_majority_groups,2,0,0,0,0,0,0,,,0,0,,2
1,0.5,sharer_majority_groups,2,0,0.25,0.3535533905932738,0.125,0.25,0.375,,,0,1,both,2
1,0.5,punisher_majority_groups,2,0,0.5,0.7071067811865476,0.25,0.5,0.75,,,0,1,both,2
1,0.5,warmup_end,2,0,,,,,,0,0,0,0.6576197724933469,,2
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
  // Only the cells that the sweep file sets, under the names of the columns: the file's
  // generations is the column rounds, and its group-size is group_size. The other columns are
  // filled with the defaults by pointsExport.
  std::map<std::string, std::string> given{
      {"groups", "2"}, {"group_size", "4"}, {"rounds", "10"}, {"migration", "0"}};
  std::map<std::string, std::string> second = given;
  second["migration"] = "0.5";
  EXPECT_EQ(sweep("export r.sqlite --table points").output, pointsExport({given, second}));
  EXPECT_EQ(sweep("export r.sqlite --table series").output, kSeries);
  // With groups = "none" the table exists but has no rows, and the export is its header alone.
  EXPECT_EQ(sweep("export r.sqlite --table groups").output,
            "run,generation,grp,grabber,sharer,punisher,mean_payoff\n");
  ASSERT_EQ(sweep("summary r.sqlite --csv summary.csv").status, 0);
  // One row per point and metric, in the metric table's order; those of the metrics above
  // exactly as given.
  std::vector<std::string> metrics;
  // Collects the header and the rows of the metrics that kSummary knows. A metric added to the
  // program thus adds rows without upsetting the exact text, while the list of names compared
  // below still has to follow kRunMetrics in full.
  std::string known;
  for (const std::string& line : linesOf(readFile(dir / "summary.csv"))) {
    std::vector<std::string> cells = fields(line);
    // The names are taken from the rows of point 0 alone, so that each metric is listed once.
    if (cells[0] == "0") metrics.push_back(cells[2]);
    // The commas around the name make it match as a whole cell; without them a name that is only a
    // part of another one would be taken as known.
    if (cells[0] == "point" ||
        std::string(kSummary).find("," + cells[2] + ",") != std::string::npos) {
      known += line + "\n";
    }
  }
  std::vector<std::string> table;
  for (const quillmere::RunMetric& metric : quillmere::kRunMetrics) table.emplace_back(metric.name);
  EXPECT_EQ(metrics, table);
  EXPECT_EQ(known, kSummary);
  EXPECT_EQ(linesOf(sweep("summary r.sqlite").output).front(),
            "point  migration  metric                    n  missing       mean          sd         "
            "q1     median         q3  count  share     ci_low   ci_high  cut   warmup_late");
  // The runs with their point's parameters, the swept one first.
  const std::string runs = linesOf(sweep("export r.sqlite --table runs").output).front();
  // The swept parameter comes first and is then skipped in the table's order, so that no column is
  // expected twice.
  std::string parameters = "migration";
  for (const quillmere::Parameter& p : quillmere::kParameters) {
    if (p.column != "migration") parameters.append(",").append(p.column);
  }
  // Only the start of the header is compared, up to the first metric; the metrics after it may
  // grow in number.
  EXPECT_EQ(runs.rfind("run,point,replicate," + parameters +
                           ",seed,status,message,seconds,host,grabber_share_mean,",
                       0),
            0u)
      << runs;
}

// Reports name parameters and metrics as the database does, and take either spelling.
TEST_F(SweepProgramTest, ReportsSpellNamesAsTheDatabaseAndAcceptHyphens) {
  write("s.toml",
        "generations = 10\nreplicates = 2\n[parameters]\ngroup-size = [4, 6]\ngroups = 2\n");
  ASSERT_EQ(sweep("run s.toml --db r.sqlite --quiet").status, 0);
  // The options are spelled with hyphens here and the file must answer with underscores.
  // group-size = 6 is the second value of the list, so the one row left beside the header is that
  // of point 1, with its 2 runs.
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
  // The row compares size 6 with size 4, the reference, from 2 runs on each side. The leading
  // newline ties the match to the start of a row.
  EXPECT_NE(readFile(dir / "c.csv").find("\n6,4,punisher_share_mean,welch,2,2,"),
            std::string::npos);
}

TEST_F(SweepProgramTest, BadInputIsOneErrorLineWithStatusTwoAndNothingWritten) {
  write("bad.toml", "generations = 10\n[parameters]\ngroup-size = 7\n");
  write("good.toml", "generations = 10\n");
  write("two.toml", "generations = 10\nreplicates = 2\n");
  write("other.toml", "generations = 11\n");
  write("notes.txt", "not a database\n");
  write("nan.toml", "[parameters]\nmigration = { from = 0, to = nan, step = 0.1 }\n");
  write("infinite.toml", "[parameters]\nmutation = { from = 0, to = 1, step = inf }\n");
  write("twice.toml", "[parameters]\nconformism = [1, 2, 1.0]\n");
  write("spelled-twice.toml", "[parameters]\ngroup-size = 4\ngroup_size = 6\n");
  // The key holds an escape and a bell character. The message must print them as \x1b and \x07, so
  // that text from a sweep file does not reach the terminal as control codes.
  write("escape.toml", "[parameters]\n\"\\u001b]0;title\\u0007\" = 1\n");
  // 5 << 20 is 5 MiB in one TOML comment, over the limit of 4 MiB. Apart from its size the file
  // would be an acceptable sweep, so the size must be what refuses it.
  write("big.toml", "# " + std::string(5 << 20, 'x') + "\n");
  ASSERT_EQ(sweep("run good.toml --db r.sqlite --quiet").status, 0);
  // Cases that could create a file name it new.sqlite or new.svg, and the loop checks that no
  // new.sqlite appears. /dev/zero never ends, so it has to be refused by its kind before it is
  // read. The messages are compared in full, which also holds each of them to one line.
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
      {"summary r.sqlite --metric sharer_leads,,payoff_mean --csv new.sqlite",
       "error: --metric: 'sharer_leads,,payoff_mean' has an empty name in its list\n"},
      {"plot r.sqlite simplex -o new.svg --width 0x400",
       "error: --width: '0x400' is not a size of 100 to 20000 pixels (e.g. 1200, 1200px or "
       "8.5cm)\n"},
      {"plot r.sqlite simplex -o new.svg --width 1200.5",
       "error: --width: '1200.5' is not a size of 100 to 20000 pixels (e.g. 1200, 1200px or "
       "8.5cm)\n"},
      {"run good.toml --db new.sqlite --precision sharer_leads",
       "error: --precision: 'sharer_leads' is not METRIC=HALF_WIDTH, e.g. "
       "punisher_leads=0.05\n"},
      {"run good.toml --db new.sqlite --precision sharer_leads=0.1 --shard 0/2",
       "error: --precision: a precision run picks each round's runs from the last round's "
       "results, so it cannot be split into shards; run it whole, with --jobs for the cores\n"},
      {"run two.toml --db new.sqlite --precision sharer_leads=0.1 --max-replicates 1",
       "error: --max-replicates: 1 is fewer than the 2 replicates the sweep file gives\n"},
      {"run good.toml --db new.sqlite --max-replicates 5",
       "error: --max-replicates requires --precision\n"},
      {"fly", "error: A subcommand is required\n"},
  };
  for (const auto& c : cases) {
    const Finished output = sweep(c.arguments);
    EXPECT_EQ(output.status, 2) << c.arguments;
    EXPECT_EQ(output.errors, c.error) << c.arguments;
    EXPECT_FALSE(fs::exists(dir / "new.sqlite")) << c.arguments;
  }
  // An empty value would read as the option left out.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"summary", "r.sqlite", "--csv", ""},
        {"plot", "r.sqlite", "simplex", "-o", "new.svg", "--height", ""}}) {
    // The option that was given the empty value stands just before it, so the message is expected
    // to name the last argument but one: --csv in the first case, --height in the second.
    const Finished output = sweep(arguments);
    EXPECT_EQ(output.status, 2) << arguments[0];
    EXPECT_EQ(output.errors, "error: " + arguments[arguments.size() - 2] +
                                 ": an empty value; leave the option out instead\n");
  }
  // The file is valid by itself; it is refused because the 11 generations would change the run
  // that the database already holds.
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
  // 8 runs of 120 generations. The estimate on the next line depends on the machine, so only its
  // label is checked.
  EXPECT_EQ(output[3], "generations  960 in all, 120 per run");
  EXPECT_EQ(output[4].rfind("estimate     ", 0), 0u);
  // Only the sweep file.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// Faults: a database is a plain file path, and no output may be the database itself.

TEST_F(SweepProgramTest, DatabasePathsAndOutputsThatAreNoPlainFileAreRefused) {
  write("good.toml", "generations = 10\n");
  ASSERT_EQ(sweep("run good.toml --db r.sqlite --quiet").status, 0);
  // The target of a symbolic link is resolved from the folder the link lies in, so the bare name
  // points to the database beside it.
  fs::create_symlink("r.sqlite", dir / "link.sqlite");
  fs::create_symlink("r.sqlite", dir / "link.svg");
  // A hard link is a second name for the same file, and no path leads from one name to the other.
  // Resolving paths cannot show that they are one, so this case needs a comparison of the files
  // themselves.
  fs::create_hard_link(dir / "r.sqlite", dir / "hard.sqlite");
  // SQLite names a journal by adding "-journal" to the database's path, so opening /dev/null as a
  // database could leave this file in /dev. It may be there already for other reasons, so the test
  // remembers the state instead of asking for its absence.
  const bool nullJournal = fs::exists("/dev/null-journal");
  const std::map<std::string, std::size_t> before = files();
  const struct {
    std::vector<std::string> arguments;
    std::string error;
  } cases[] = {
      {{"run", "good.toml", "--db", ""}, "error: the database's path is empty\n"},
      {{"status", ""}, "error: the database's path is empty\n"},
      {{"run", "good.toml", "--db", ":memory:"},
       "error: ':memory:' is SQLite's database in memory; a sweep database is a plain file path "
       "(./:memory: for a file of that name)\n"},
      {{"run", "good.toml", "--db", "file:x?mode=memory"},
       "error: 'file:x?mode=memory' is a URI to SQLite; a sweep database is a plain file path "
       "(./file:x?mode=memory for a file of that name)\n"},
      {{"run", "good.toml", "--db", "file:u.sqlite"},
       "error: 'file:u.sqlite' is a URI to SQLite; a sweep database is a plain file path "
       "(./file:u.sqlite for a file of that name)\n"},
      {{"run", "good.toml", "--db", "/dev/null"}, "error: '/dev/null' is not a regular file\n"},
      {{"run", "good.toml", "--db", "/dev/full"}, "error: '/dev/full' is not a regular file\n"},
      {{"run", "good.toml", "--db", "."}, "error: '.' is not a regular file\n"},
      {{"status", "/dev/null"}, "error: '/dev/null' is not a regular file\n"},
      {{"merge", "/dev/null", "r.sqlite"}, "error: '/dev/null' is not a regular file\n"},
      {{"export", "r.sqlite", "--csv", "r.sqlite"},
       "error: --csv: 'r.sqlite' is the database itself\n"},
      {{"export", "r.sqlite", "--csv", "./r.sqlite"},
       "error: --csv: './r.sqlite' is the database itself\n"},
      {{"export", "r.sqlite", "--csv", "link.sqlite"},
       "error: --csv: 'link.sqlite' is the database itself\n"},
      {{"export", "r.sqlite", "--csv", "hard.sqlite"},
       "error: --csv: 'hard.sqlite' is the database itself\n"},
      {{"summary", "r.sqlite", "--csv", "./r.sqlite"},
       "error: --csv: './r.sqlite' is the database itself\n"},
      {{"compare", "r.sqlite", "--metric", "payoff-mean", "--by", "migration", "--csv",
        "hard.sqlite"},
       "error: --csv: 'hard.sqlite' is the database itself\n"},
      {{"sensitivity", "r.sqlite", "--csv", "link.sqlite"},
       "error: --csv: 'link.sqlite' is the database itself\n"},
      {{"plot", "r.sqlite", "simplex", "-o", "link.svg"},
       "error: -o: 'link.svg' is the database itself\n"},
      {{"merge", "r.sqlite", "./r.sqlite"},
       "error: the output and a shard name the same file './r.sqlite'; an existing output is "
       "merged anyway\n"},
      {{"merge", "link.sqlite", "hard.sqlite"},
       "error: the output and a shard name the same file 'hard.sqlite'; an existing output is "
       "merged anyway\n"},
  };
  for (const auto& c : cases) {
    const Finished output = sweep(c.arguments);
    const std::string shown = c.arguments[0] + " " + c.arguments[1];
    EXPECT_EQ(output.status, 2) << shown;
    EXPECT_EQ(output.errors, c.error) << shown;
  }
  // One comparison after all the cases: none of the refused commands may have created a file in
  // the folder or changed a byte of one, the database under its four names included.
  EXPECT_EQ(files(), before);
  EXPECT_EQ(fs::exists("/dev/null-journal"), nullJournal);
}

// Faults: programs at the same time on the same databases, started for real together.

// Makes a sweep of two shards whose merge takes a while, and the whole sweep's content.
constexpr const char* kShardedSweep = R"(generations = 200
replicates = 20
seed = 5
[parameters]
migration = [0.1, 0.2]
group-size = 6
groups = 6
[record]
every = 1
groups = 10
)";

TEST_F(SweepProgramTest, MergesIntoOneOutputAtOnceLoseNoRun) {
  write("s.toml", kShardedSweep);
  ASSERT_EQ(sweep("run s.toml --db whole.sqlite --quiet").status, 0);
  // Shards are counted from 0, so 0/2 and 1/2 together make the whole sweep: 40 runs, 20 in each.
  ASSERT_EQ(sweep("run s.toml --db s0.sqlite --shard 0/2 --quiet").status, 0);
  ASSERT_EQ(sweep("run s.toml --db s1.sqlite --shard 1/2 --quiet").status, 0);
  const std::string whole = content("whole.sqlite");
  const std::string inUse = "error: 'cm.sqlite' is in use by another run\n";
  const struct {
    const char* first;
    const char* second;
    const char* complete;  // standard output of a merge that found every run
  } cases[] = {
      // The same shards in either order, as two tasks of a job array merging at their end.
      {"merge cm.sqlite s0.sqlite s1.sqlite", "merge cm.sqlite s1.sqlite s0.sqlite",
       "cm.sqlite: 40 of 40 runs from 2 shards\n"},
      // Each task merging its own shard as it ends.
      {"merge cm.sqlite s0.sqlite", "merge cm.sqlite s1.sqlite",
       "cm.sqlite: 40 of 40 runs from 1 shards\n"},
  };
  for (const auto& c : cases) {
    // Which merge gets the output first is left to chance, so each pair is started several times,
    // each time with no output file.
    for (int trial = 0; trial < 3; ++trial) {
      SCOPED_TRACE(std::string(c.first) + ", trial " + std::to_string(trial));
      fs::remove(dir / "cm.sqlite");
      std::vector<std::string> refused;
      {
        ChildProcess first(QUILLMERE_SWEEP, argumentsOf(c.first), {.folder = dir});
        ChildProcess second(QUILLMERE_SWEEP, argumentsOf(c.second), {.folder = dir});
        // The two are waited for in a fixed order, but either may have come first. Each merge must
        // end in one of three ways: refused because the other has the output, complete, or, if it
        // merged one shard before the other's was in, done but lacking 20 runs.
        for (auto [merge, arguments] : {std::pair{&first, c.first}, std::pair{&second, c.second}}) {
          const ExitStatus status = merge->wait();
          const std::string errors = merge->errors();
          if (errors == inUse) {
            EXPECT_EQ(status, 1);
            EXPECT_EQ(merge->output(), "");
            refused.emplace_back(arguments);
          } else if (status == 0) {
            // With one shard each, a complete merge still reports 40 runs from 1 shard, because
            // the 20 runs that the other merge had put into the output are counted too.
            EXPECT_EQ(merge->output(), c.complete);
            EXPECT_EQ(errors, "");
          } else {
            // A merge of one shard before the other's: it says what is missing.
            EXPECT_EQ(status, 1) << errors;
            EXPECT_EQ(errors.rfind("error: cm.sqlite lacks 20 runs (", 0), 0u) << errors;
          }
        }
      }
      EXPECT_LT(refused.size(), 2u) << "one of them must have had the output";
      // A task whose merge was refused merges again.
      for (const std::string& arguments : refused) EXPECT_EQ(sweep(arguments).status, 0);
      EXPECT_EQ(content("cm.sqlite"), whole);
      for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename();
        // Anything else whose name begins with the output's, such as a journal or a write-ahead
        // log, is a leftover of a merge and fails the test.
        EXPECT_TRUE(name == "cm.sqlite" || name.rfind("cm.sqlite", 0) != 0) << name;
      }
    }
  }
}

TEST_F(SweepProgramTest, ADatabaseARunWritesIsInUseForEveryOtherWriter) {
  // Runs that take seconds each, so that the run is still going while the others try.
  write("long.toml", "generations = 100000\nreplicates = 4\n");
  // Shard 0/2 with one job: the cases below then try to take the same database as another merge,
  // as the same shard and as the whole sweep.
  ChildProcess running(
      QUILLMERE_SWEEP,
      {"run", "long.toml", "--db", "d0.sqlite", "--shard", "0/2", "--jobs", "1", "--quiet"},
      {.folder = dir});
  // status succeeds once the database exists and can be read, which shows that the run has it
  // open. Starting the other writers earlier could let one of them get there first.
  ASSERT_TRUE(waitUntil([&] { return running.exited() || sweep("status d0.sqlite").status == 0; }));
  ASSERT_FALSE(running.exited()) << running.errors();
  const std::string inUse = "error: 'd0.sqlite' is in use by another run\n";
  // d1.sqlite is never made, yet the refusals speak of d0.sqlite: that it is in use is found
  // before the other shard is missed. Status 1 stands for a database that is taken just now,
  // status 2 for a command that is wrong in itself, which is why the last case gives 2 even while
  // the run goes on.
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::string error;
  } cases[] = {
      {{"merge", "out.sqlite", "d0.sqlite", "d1.sqlite"}, 1, inUse},
      {{"merge", "d0.sqlite", "d1.sqlite"}, 1, inUse},
      {{"run", "long.toml", "--db", "d0.sqlite", "--shard", "0/2"}, 1, inUse},
      {{"run", "long.toml", "--db", "d0.sqlite"}, 1, inUse},
      {{"merge", "d0.sqlite", "d0.sqlite", "d1.sqlite"},
       2,
       "error: the output and a shard name the same file 'd0.sqlite'; an existing output is "
       "merged anyway\n"},
  };
  for (const auto& c : cases) {
    const Finished output = sweep(c.arguments);
    EXPECT_EQ(output.status, c.status) << c.arguments[1];
    EXPECT_EQ(output.errors, c.error) << c.arguments[1];
  }
  EXPECT_FALSE(running.exited()) << "the outcomes above hold only while the run goes on";
  running.signal(SIGTERM);
  EXPECT_EQ(running.wait(), 143);
  // Nothing was made beside the run's database, whose -wal and -shm went with the run.
  std::vector<std::string> names;
  // files() is a map, so the names come out sorted and can be compared with a fixed list.
  // out.sqlite is not in it: the refused merge left no output behind.
  for (const auto& [name, bytes] : files()) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"d0.sqlite", "long.toml"}));
}

TEST_F(SweepProgramTest, IdenticalRunsStartedTogetherOnANewDatabaseNeverClash) {
  write("s.toml", kSmallSweep);
  ASSERT_EQ(sweep("run s.toml --db alone.sqlite --quiet").status, 0);
  const std::string alone = content("alone.sqlite");
  // Whether the two overlap is up to the scheduler, so the pair is started four times. The count
  // asks for at least one success rather than exactly one, as both succeed when one ends before
  // the other looks.
  for (int trial = 0; trial < 4; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    fs::remove(dir / "n.sqlite");
    ChildProcess first = start("s.toml", "n.sqlite");
    ChildProcess second = start("s.toml", "n.sqlite");
    int succeeded = 0;
    for (ChildProcess* runOf : {&first, &second}) {
      const ExitStatus status = runOf->wait();
      // The second either waits for nothing, as the first ended, or finds the database taken.
      if (status == 0) {
        ++succeeded;
        EXPECT_EQ(runOf->errors(), "");
      } else {
        EXPECT_EQ(status, 1);
        EXPECT_EQ(runOf->errors(), "error: 'n.sqlite' is in use by another run\n");
      }
    }
    EXPECT_GE(succeeded, 1);
    // Whoever won, the database must hold what a single run makes: no run missing and none written
    // by both.
    EXPECT_EQ(content("n.sqlite"), alone);
  }
}

// Faults: a database the plan does not give rows of was changed by another program.

TEST_F(SweepProgramTest, RowsThePlanDoesNotGiveAreRefusedByRunAndMergeAndCountedByStatus) {
  write("s.toml", kSmallSweep);
  ASSERT_EQ(sweep("run s.toml --db r.sqlite --quiet").status, 0);
  // Each statement breaks one rule that ties the rows to the plan: the range of run numbers, run =
  // point * 2 + replicate, the seed, the point's values, the number of points, and the rows
  // recorded per run. Run 5, for instance, is 2 * 2 + 1, so it must be replicate 1. unknown is
  // above 0 only where a row's run, point and replicate no longer fit the sweep; a wrong seed or a
  // lost series row is not counted there.
  const struct {
    const char* sql;
    std::string problem;
    int unknown;  // rows of runs that status finds the sweep has not
  } cases[] = {
      {"INSERT INTO runs (run, point, replicate, seed, status) "
       "SELECT 9999, point, replicate, seed, status FROM runs WHERE run = 3",
       "run 9999 is not a run of its sweep, which has runs 0 to 7", 1},
      {"UPDATE runs SET replicate = 0 WHERE run = 5",
       "run 5 is point 2, replicate 0, but its number makes it point 2, replicate 1", 1},
      {"UPDATE runs SET seed = 12 WHERE run = 6", "run 6 has seed 12, but its sweep gives it seed ",
       0},
      {"UPDATE points SET migration = 0.25 WHERE point = 1",
       "point 1 has migration 0.25, but its sweep gives it 0.3", 0},
      // Runs 6 and 7 are of the point gone.
      {"DELETE FROM points WHERE point = 3", "it has 3 of its sweep's 4 points", 2},
      {"DELETE FROM series WHERE run = 4 AND generation = 17",
       "run 4 has 119 rows in series, but its sweep records 120", 0},
      {"DELETE FROM groups WHERE run = 7 AND generation = 0 AND grp = 8",
       "run 7 has 1079 rows in groups, but its sweep records 1080", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    // Each case changes a fresh copy, so that only one rule is broken at a time.
    fs::copy_file(dir / "r.sqlite", dir / "x.sqlite", fs::copy_options::overwrite_existing);
    change("x.sqlite", c.sql);
    // The bytes after the change made by the test: the refused commands must leave even a database
    // they do not accept exactly as they found it.
    const std::string bytes = readFile(dir / "x.sqlite");
    for (const char* arguments : {"run s.toml --db x.sqlite --quiet", "merge m.sqlite x.sqlite"}) {
      const Finished refused = sweep(arguments);
      EXPECT_EQ(refused.status, 2) << arguments;
      // The message is compared in two pieces, its start and everything from the semicolon on,
      // because what stands between them, such as the derived seed, is not spelled out in the
      // cases.
      EXPECT_EQ(refused.errors.rfind("error: x.sqlite: " + c.problem, 0), 0u) << refused.errors;
      EXPECT_EQ(refused.errors.substr(refused.errors.find(';')),
                "; it was changed outside quillmere-sweep\n");
    }
    EXPECT_EQ(readFile(dir / "x.sqlite"), bytes);
    EXPECT_FALSE(fs::exists(dir / "m.sqlite"));
    const std::vector<std::string> status = linesOf(sweep("status x.sqlite").output);
    ASSERT_GE(status.size(), 5u);
    // The line on unknown rows is printed only when there are some. It then takes position 4,
    // where the time of the start stands otherwise.
    if (c.unknown > 0) {
      EXPECT_EQ(status[4], "unknown  " + std::to_string(c.unknown) +
                               " (rows of runs that the sweep does not have)");
    } else {
      EXPECT_EQ(status[4].rfind("started  ", 0), 0u) << status[4];
    }
  }
}

// Faults: databases that cannot be written, and what a reader leaves behind.

TEST_F(SweepProgramTest, AFinishedRunLeavesOneFileThatReadersLeaveAsItIs) {
  write("s.toml", kSmallSweep);
  ASSERT_EQ(sweep("run s.toml --db r.sqlite --quiet").status, 0);
  const std::map<std::string, std::size_t> finished = files();
  // The sweep file and the database, and nothing else.
  ASSERT_EQ(finished.size(), 2u) << "no -wal or -shm beside the database";
  for (const char* arguments : {"status r.sqlite", "export r.sqlite --table series",
                                "summary r.sqlite", "plot r.sqlite simplex -o /dev/null.svg"}) {
    sweep(arguments);
    // Compares names and bytes, so it catches both a file that a reader leaves beside the database
    // and a change that a reader makes in the database itself.
    EXPECT_EQ(files(), finished) << arguments;
  }
}

// How a test makes a folder read-only for the program: a read-only bind mount in a user
// namespace of its own, as permissions do not stop root; else, as another user, permissions.
class ReadOnlyFolder {
 public:
  // Tries the namespace first, with a command that does nothing, since it may not be allowed where
  // the test runs. Permissions are the second choice and are ruled out for root, who can write in
  // spite of them. If neither works, way_ stays None and possible() tells the test to skip.
  explicit ReadOnlyFolder(fs::path folder) : folder_(std::move(folder)) {
    if (quillmere::test::run("unshare", {"-rm", "true"}).status == 0) {
      way_ = Way::BindMount;
    } else if (geteuid() != 0) {
      way_ = Way::Permissions;
      // Reading and entering remain allowed, so the files inside can be listed and opened, but
      // none can be created or removed.
      fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
    }
  }
  // Gives the owner write permission back, without which the files in the folder could not be
  // removed afterwards. The bind mount needs no undoing here: it exists only in the namespace of
  // each command that run() starts and ends with it.
  ~ReadOnlyFolder() {
    if (way_ == Way::Permissions) fs::permissions(folder_, fs::perms::owner_all);
  }
  // A copy would restore the permissions when it is destroyed, while the first object still counts
  // on a read-only folder.
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

  bool possible() const { return way_ != Way::None; }

  Finished run(const std::vector<std::string>& arguments, const fs::path& workFolder) const {
    if (way_ == Way::Permissions) {
      return quillmere::test::run(QUILLMERE_SWEEP, arguments, {.folder = workFolder});
    }
    // The folder is mounted onto itself and then remounted read-only, in two steps because a plain
    // bind takes over the flags of the original mount. The "sh" after the script becomes $0, and
    // the folder is $1. shift drops the folder, so "$@" is the program with its arguments, and
    // exec puts it in the shell's place, so its exit status is the one returned. Only this folder
    // is read-only; the work folder around it can still be written.
    std::vector<std::string> command{
        "-rm",
        "sh",
        "-c",
        "mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" && shift && exec \"$@\"",
        "sh",
        folder_.string(),
        QUILLMERE_SWEEP};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return quillmere::test::run("unshare", command, {.folder = workFolder});
  }

 private:
  // None is the starting value and stays if the constructor finds no way that works.
  enum class Way { None, BindMount, Permissions };
  fs::path folder_;
  Way way_ = Way::None;
};

TEST_F(SweepProgramTest, ADatabaseInAReadOnlyFolderIsReadAndWhatCannotBeDoneIsNamed) {
  write("s.toml", kSmallSweep);
  fs::create_directory(dir / "ro");
  // Finished: one file. Killed part way: in WAL mode, with its -wal and -shm files.
  ASSERT_EQ(sweep("run s.toml --db ro/clean.sqlite --quiet").status, 0);
  write("long.toml",
        "generations = " + std::to_string(scaledGenerations(3000)) + "\nreplicates = 20\n");
  ChildProcess killed = start("long.toml", "ro/killed.sqlite");
  // Two stored runs of 20 are enough to make sure that the write-ahead log is in use when the
  // process is killed.
  ASSERT_TRUE(waitUntil([&] { return killed.exited() || runsDone("ro/killed.sqlite") >= 2; }));
  killed.signal(SIGKILL);
  killed.wait();
  // Counted while the folder can still be written; the status from the read-only folder must give
  // the same number later.
  const std::int64_t killedDone = runsDone("ro/killed.sqlite");
  ASSERT_TRUE(fs::exists(dir / "ro/killed.sqlite-wal"));
  // In WAL mode without the files: as older versions left a finished run.
  fs::copy_file(dir / "ro/clean.sqlite", dir / "ro/wal.sqlite");
  // WAL mode is recorded in the database file and outlasts the connection, while SQLite removes
  // the -wal and -shm files when the last connection closes. What is left is a database in WAL
  // mode without them, which the next line confirms.
  change("ro/wal.sqlite", "PRAGMA journal_mode = WAL");
  ASSERT_FALSE(fs::exists(dir / "ro/wal.sqlite-wal"));
  const std::map<std::string, std::size_t> before = files();

  const ReadOnlyFolder readOnly(dir / "ro");
  if (!readOnly.possible()) {
    GTEST_SKIP() << "as root without user namespaces (unshare -rm) no folder is read-only";
  }
  // Ends at the bracket because the cause that follows depends on how the folder was made
  // read-only: a read-only file system in one case, missing permission in the other.
  const std::string walCause =
      "error: cannot read ro/wal.sqlite: it is in WAL mode, so SQLite needs 'ro/wal.sqlite-shm' "
      "beside it, which it cannot make (";
  // The database that was killed can be read because its -wal and -shm files are already there,
  // while ro/wal.sqlite would need a new file. Commands that write must name the file they cannot
  // write. p.svg goes to the work folder, so a plot of a readable database succeeds.
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::string start;  // of standard output, or of the error line
  } cases[] = {
      {{"status", "ro/clean.sqlite"}, 0, "runs     8\ndone     8\n"},
      {{"export", "ro/clean.sqlite", "--table", "points"}, 0, "point,game,"},
      {{"summary", "ro/clean.sqlite"}, 0, "point"},
      {{"plot", "ro/clean.sqlite", "simplex", "-o", "p.svg"}, 0, ""},
      {{"status", "ro/killed.sqlite"}, 0, "runs     20\ndone     " + std::to_string(killedDone)},
      {{"export", "ro/killed.sqlite"}, 0, "run,point,"},
      {{"status", "ro/wal.sqlite"}, 1, walCause},
      {{"summary", "ro/wal.sqlite"}, 1, walCause},
      {{"export", "ro/wal.sqlite"}, 1, walCause},
      {{"plot", "ro/wal.sqlite", "simplex", "-o", "p.svg"}, 1, walCause},
      {{"run", "s.toml", "--db", "ro/clean.sqlite"}, 1, "error: cannot write 'ro/clean.sqlite': "},
      {{"run", "s.toml", "--db", "ro/new.sqlite"}, 1, "error: cannot write 'ro/new.sqlite': "},
      {{"merge", "ro/merged.sqlite", "ro/clean.sqlite"},
       1,
       "error: cannot write 'ro/merged.sqlite': "},
      {{"export", "ro/clean.sqlite", "--csv", "ro/runs.csv"},
       1,
       "error: cannot write 'ro/runs.csv': "},
  };
  for (const auto& c : cases) {
    const Finished output = readOnly.run(c.arguments, dir);
    const std::string shown = c.arguments[0] + " " + c.arguments[1];
    EXPECT_EQ(output.status, c.status) << shown << ": " << output.errors;
    const std::string& text = c.status == 0 ? output.output : output.errors;
    // Only the start is compared, since what follows varies, such as the cause of an error or the
    // rest of a table. The error cases are held to a single line just below.
    EXPECT_EQ(text.substr(0, c.start.size()), c.start) << shown;
    if (c.status != 0) {
      EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
      EXPECT_EQ(text.find("not a Quillmere sweep database"), std::string::npos) << text;
    }
  }
  // The plot's own output is the one file that may be new; once it is gone, the folder must equal
  // the earlier picture of it.
  fs::remove(dir / "p.svg");
  EXPECT_EQ(files(), before);
}

// Faults: a value the checks accept makes no finite metric.

TEST_F(SweepProgramTest, AMetricWithoutAFiniteValueIsCountedApartAndDrawnAsMissing) {
  // The second-order cost makes the payoff -inf, and its mean and spread no number at all.
  write("s.toml",
        "generations = 40\nreplicates = 2\n[parameters]\nsecond-order-cost = [0, 1e308]\n"
        "groups = 4\ngroup-size = 6\n[record]\nevery = 10\n");
  ASSERT_EQ(sweep("run s.toml --db r.sqlite --quiet").status, 0);
  ASSERT_EQ(sweep("summary r.sqlite --csv summary.csv").status, 0);
  std::vector<std::string> payoff;
  // Point 1 is the one with the cost of 1e308, so its two payoff rows are picked out. n is 0 and
  // missing is 2, and the cells from the mean to cut stay empty, rather than showing inf or nan.
  for (const std::string& line : linesOf(readFile(dir / "summary.csv"))) {
    if (line.find(",payoff_") != std::string::npos && line.rfind("1,", 0) == 0) {
      payoff.push_back(line);
    }
  }
  EXPECT_EQ(payoff, (std::vector<std::string>{"1,1e+308,payoff_mean,0,2,,,,,,,,,,,1",
                                              "1,1e+308,payoff_sd,0,2,,,,,,,,,,,1"}));
  EXPECT_EQ(sweep("summary r.sqlite").status, 0);
  // Text where a number belongs, written by another program, is no value either.
  change("r.sqlite", "UPDATE runs SET punisher_share_mean = 'abc' WHERE run = 0");
  ASSERT_EQ(sweep("summary r.sqlite --metric punisher_share_mean --csv text.csv").status, 0);
  // The 28 characters are the point, its cost, the metric and the two counts: of the two runs of
  // point 0, one still has a value and one is missing.
  EXPECT_EQ(linesOf(readFile(dir / "text.csv")).at(1).substr(0, 28),
            "0,0,punisher_share_mean,1,1,");
  // A parameter with a single value is no axis. The second sweep below gives groups two values,
  // and the same command then works.
  const Finished heatmap =
      sweep("plot r.sqlite heatmap --x second-order-cost --y groups --metric payoff_mean -o h.svg");
  ASSERT_EQ(heatmap.status, 2) << "groups is not swept";
  write("two.toml",
        "generations = 40\nreplicates = 2\n[parameters]\nsecond-order-cost = [0, 1e308]\n"
        "groups = [4, 6]\ngroup-size = 6\n[record]\nevery = 10\n");
  ASSERT_EQ(sweep("run two.toml --db two.sqlite --quiet").status, 0);
  ASSERT_EQ(sweep("plot two.sqlite heatmap --x second-order-cost --y groups --metric payoff_mean "
                  "-o h.svg")
                .status,
            0);
  // The caption in full is PlotDataTest's; here it may wrap.
  EXPECT_NE(readFile(dir / "h.svg").find("cells: mean over runs (n = 2); crossed cells:"),
            std::string::npos);
}

// Faults: a file an output replaces is replaced whole, or kept as it was.

// Twelve generations are two batches of 5: too few for MSER-5 to find a steady state.
TEST_F(SweepProgramTest, RunWarnsOnceWhenWarmUpsOutlastTheWindowsStart) {
  write("short.toml", "generations = 12\nreplicates = 2\n[parameters]\ngroups = [2, 3]\n");
  // Two points of two runs make the 4 of the message. The warning is printed in spite of --quiet,
  // and the status is still 0: the results are stored, and the warning only bears on how they are
  // read.
  const Finished done = sweep("run short.toml --db r.sqlite --quiet");
  ASSERT_EQ(done.status, 0);
  EXPECT_EQ(done.errors,
            "warning: in 4 of 4 runs the warm-up (warmup_end, MSER-5) ends after the record "
            "window starts at generation 6 or finds no steady state; the summary's warmup_late "
            "counts them per point\n");
  // The summary itself prints no warning; it shows the same finding in its last column, where the
  // 2 stands for both runs of each point.
  const std::string table = sweep("summary r.sqlite --metric warmup_end --csv s.csv").errors;
  EXPECT_EQ(table, "");
  for (const std::string& row : linesOf(readFile(dir / "s.csv"))) {
    if (row.rfind("point", 0) != 0) {
      EXPECT_EQ(row.substr(row.rfind(',')), ",2") << row;
    }
  }
}

// Every kind of plot is named in the help, from the one list of kinds.
TEST_F(SweepProgramTest, PlotHelpNamesEveryKind) {
  const Finished help = sweep("plot --help");
  ASSERT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("the kind of plot: heatmap, line, series, simplex, sensitivity"),
            std::string::npos)
      << help.output;
}

// Standard output on a full device: every command says so once, with the cause.
TEST_F(SweepProgramTest, AFullStandardOutputIsOneErrorLineWithItsCause) {
  write("s.toml", kSmallSweep);
  ASSERT_EQ(sweep("run s.toml --db r.sqlite --quiet").status, 0);
  // /dev/full can be opened like any file, but each write to it fails with "No space left on
  // device". dup2 puts it in the place of standard output in the child, so the program itself is
  // started with an output that cannot take a byte.
  const Launch full{.inChild = [] {
    const int device = open("/dev/full", O_WRONLY);
    dup2(device, STDOUT_FILENO);
  }};
  for (const std::string command :
       {"status r.sqlite", "plan s.toml", "export r.sqlite --command 0", "export r.sqlite",
        "summary r.sqlite", "compare r.sqlite --metric sharer_leads --by migration",
        "summary r.sqlite --metric payoff_mean --csv /dev/stdout"}) {
    const Finished output = sweep(argumentsOf(command), full);
    EXPECT_EQ(output.status, 1) << command;
    // Given as a path, /dev/stdout is an output file like any other, so the message names that
    // path; the other commands print directly and speak of standard output. As the whole error
    // text is compared, a second message would fail the test.
    const std::string cause = command.find("/dev/stdout") != std::string::npos
                                  ? "error: cannot write '/dev/stdout': "
                                  : "error: cannot write standard output: ";
    EXPECT_EQ(output.errors, cause + "No space left on device\n") << command;
  }
}

TEST_F(SweepProgramTest, AnOutputReplacesItsFileWholeOrLeavesItAsItWas) {
  write("s.toml", kSmallSweep);
  ASSERT_EQ(sweep("run s.toml --db r.sqlite --quiet").status, 0);
  // The table as printed; what is written to a file must be the same text.
  const std::string series = sweep("export r.sqlite --table series").output;
  write("old.csv", "old\n");
  ASSERT_EQ(sweep("export r.sqlite --table series --csv old.csv").status, 0);
  EXPECT_EQ(readFile(dir / "old.csv"), series);
  // Through a link: the file it leads to is replaced and keeps its permissions.
  write("kept.csv", "old\n");
  // Read and write for the owner, read for the group, nothing for others: a mode set on purpose,
  // so that a file made anew with default permissions can be told from one that kept its own.
  const fs::perms mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  fs::permissions(dir / "kept.csv", mode);
  fs::create_symlink("kept.csv", dir / "link.csv");
  ASSERT_EQ(sweep("export r.sqlite --table series --csv link.csv").status, 0);
  // Had the output been moved over the link's own name, the link would now be a regular file and
  // kept.csv would still say "old".
  EXPECT_TRUE(fs::is_symlink(dir / "link.csv"));
  EXPECT_EQ(readFile(dir / "kept.csv"), series);
  EXPECT_EQ(fs::status(dir / "kept.csv").permissions(), mode);

  // A limit on the size of files makes each write fail part way.
  const Launch small{.inChild = [] {
    // A write beyond the limit raises SIGXFSZ, which ends a process by default. Ignored, the write
    // fails with "File too large" instead and the program can report it. An ignored signal stays
    // ignored in the program that the child goes on to execute, as does the limit.
    signal(SIGXFSZ, SIG_IGN);
    // Soft and hard limit of 2000 bytes each. The series table has 8 * 120 = 960 rows, so writing
    // it is sure to reach the limit after a part has gone out.
    const rlimit limit{2000, 2000};
    setrlimit(RLIMIT_FSIZE, &limit);
  }};
  // The last case writes to a device, which has no old content to keep, so its file name is empty.
  // A limit on file sizes does not apply there, and the cause given is the device's own.
  const struct {
    std::vector<std::string> arguments;
    std::string file;
    std::string error;
  } cases[] = {
      {{"export", "r.sqlite", "--table", "series", "--csv", "old.csv"},
       "old.csv",
       "error: cannot write 'old.csv': File too large\n"},
      {{"summary", "r.sqlite", "--csv", "old.csv"},
       "old.csv",
       "error: cannot write 'old.csv': File too large\n"},
      {{"plot", "r.sqlite", "series", "-o", "old.svg"},
       "old.svg",
       "error: cannot write 'old.svg': File too large\n"},
      {{"export", "r.sqlite", "--csv", "/dev/full"},
       "",
       "error: cannot write '/dev/full': No space left on device\n"},
  };
  for (const auto& c : cases) {
    // The old content is put back before each case, so that each starts with a file that must
    // survive the failed write.
    if (!c.file.empty()) write(c.file, "old\n");
    const std::map<std::string, std::size_t> before = files();
    const Finished output = sweep(c.arguments, small);
    EXPECT_EQ(output.status, 1) << c.arguments[0];
    EXPECT_EQ(output.errors, c.error) << c.arguments[0];
    // Comparing the whole folder covers two things at once: the old file still has its bytes, and
    // no partly written file was left beside it.
    EXPECT_EQ(files(), before) << c.arguments[0] << ": the old file, and no other";
  }
}
}  // namespace
