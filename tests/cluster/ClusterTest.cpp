// quillmere-sweep on a cluster, end to end: shards and their merge, MPI ranks, an MPI job
// killed part way and run again, and MPI jobs with a writer per node (--node-db) in pretend
// nodes. Every schedule must give the one-process content.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/FileText.h"
#include "support/SqliteFile.h"
#include "support/TempFolder.h"
#include "support/Waiting.h"
#include "support/Workload.h"
#include "sweep/SweepContent.h"

namespace {

namespace fs = std::filesystem;
using quillmere::test::argumentsOf;
using quillmere::test::ChildProcess;
using quillmere::test::ExitStatus;
using quillmere::test::Finished;
using quillmere::test::Launch;
using quillmere::test::queryColumn;
using quillmere::test::readFile;
using quillmere::test::scaledGenerations;
using quillmere::test::waitUntil;

// How the MPI tests launch quillmere-sweep: three ranks, whatever the cores.
const std::vector<std::string> kMpiLaunch{"-np", "3", "--oversubscribe", QUILLMERE_SWEEP};

// 3 points of 4 replicates, series and groups recorded.
constexpr const char* kSweep = R"(generations = 100
replicates = 4
seed = 7
[parameters]
conformism = [1, 3, 5]
[record]
every = 10
groups = "end"
window = [50, 100]
)";

// Each test gets a new fixture and so its own temporary folder. The helpers take bare file names
// and resolve them there, which lets tests reuse names such as merged.sqlite without seeing each
// other's files.
class ClusterTest : public ::testing::Test {
 protected:
  void SetUp() override { write("sweep.toml", kSweep); }

  void write(const std::string& name, const std::string& text) const {
    quillmere::test::writeFile(dir / name, text);
  }

  // Runs the command line in the test's folder.
  Finished sweep(const std::string& arguments) const {
    return quillmere::test::run(QUILLMERE_SWEEP, argumentsOf(arguments), {.folder = dir});
  }

  // Runs the command line in the test's folder as MPI ranks.
  Finished mpiSweep(const std::string& arguments) const {
    // A copy, since the launch prefix is shared by the MPI tests. The sweep's arguments must
    // follow the program name that ends the prefix, or mpirun would take them as its own.
    std::vector<std::string> launch = kMpiLaunch;
    for (const std::string& argument : argumentsOf(arguments)) launch.push_back(argument);
    return quillmere::test::run("mpirun", launch, {.folder = dir});
  }

  std::string content(const std::string& name) const {
    return quillmere::testing::sweepContent(dir / name);
  }

  // Sorted by run number, so the result doesn't depend on the order in which the runs were stored.
  std::vector<std::int64_t> runsIn(const std::string& name) const {
    std::vector<std::int64_t> runs;
    for (const std::string& run : queryColumn(dir / name, "SELECT run FROM runs ORDER BY run")) {
      runs.push_back(std::stoll(run));
    }
    return runs;
  }

  // The runs a job has stored so far: none while the file is still being made.
  std::size_t runsStoredSoFar(const std::string& name) const {
    // A poll can come before the database or its table can be read. That error counts as zero
    // runs, so the caller keeps waiting instead of failing.
    try {
      return runsIn(name).size();
    } catch (const quillmere::test::SqliteError&) {
      return 0;
    }
  }

  // Edits a database without going through quillmere-sweep, to stage lost or altered rows.
  void change(const std::string& name, const std::string& sql) const {
    quillmere::test::executeSql(dir / name, sql);
  }

  // The one-process run every schedule is held against.
  std::string oneProcess() const {
    // EXPECT rather than ASSERT, because ASSERT returns without a value and can't be used in a
    // function that returns a string.
    EXPECT_EQ(sweep("run sweep.toml --db one.sqlite --jobs 1 --quiet").status, 0);
    return content("one.sqlite");
  }

  // Leaves shard-0.sqlite to shard-2.sqlite in the test's folder. Tests that merge or alter shards
  // call this first.
  void runShards() const {
    for (int i = 0; i < 3; ++i) {
      const std::string db = "shard-" + std::to_string(i) + ".sqlite";
      ASSERT_EQ(
          sweep("run sweep.toml --quiet --shard " + std::to_string(i) + "/3 --db " + db).status, 0);
    }
  }

  // Must stay declared before dir: members are initialised in declaration order, and dir takes its
  // value from this one.
  const quillmere::test::TempFolder folder;
  const fs::path dir = folder.path();
};

// The plan has 3 × 4 = 12 runs, numbered 0 to 11, and run r belongs to shard r mod 3. Run 7, for
// example, is in shard 1.
TEST_F(ClusterTest, ShardsHoldEveryThirdRunAndMergeToTheOneProcessContent) {
  const std::string expected = oneProcess();
  runShards();
  EXPECT_EQ(runsIn("shard-0.sqlite"), (std::vector<std::int64_t>{0, 3, 6, 9}));
  EXPECT_EQ(runsIn("shard-1.sqlite"), (std::vector<std::int64_t>{1, 4, 7, 10}));
  EXPECT_EQ(runsIn("shard-2.sqlite"), (std::vector<std::int64_t>{2, 5, 8, 11}));

  // The shards are named out of order on purpose: the merged content must not depend on the order
  // of the inputs.
  const Finished merged = sweep("merge merged.sqlite shard-2.sqlite shard-0.sqlite shard-1.sqlite");
  EXPECT_EQ(merged.status, 0) << merged.errors;
  EXPECT_EQ(merged.output, "merged.sqlite: 12 of 12 runs from 3 shards\n");
  EXPECT_EQ(content("merged.sqlite"), expected);
  EXPECT_EQ(sweep("status merged.sqlite").status, 0);
}

TEST_F(ClusterTest, AShardResumesOnItsOwn) {
  const std::string expected = oneProcess();
  runShards();
  // Run 7 has rows in three tables, and all of them go, as if the run had never been done.
  // Rerunning the shard must put back this run and leave the shard with its own four.
  change("shard-1.sqlite",
         "DELETE FROM runs WHERE run = 7; DELETE FROM series WHERE run = 7; "
         "DELETE FROM groups WHERE run = 7");
  ASSERT_EQ(sweep("run sweep.toml --quiet --shard 1/3 --db shard-1.sqlite").status, 0);
  EXPECT_EQ(runsIn("shard-1.sqlite"), (std::vector<std::int64_t>{1, 4, 7, 10}));
  ASSERT_EQ(sweep("merge merged.sqlite shard-0.sqlite shard-1.sqlite shard-2.sqlite").status, 0);
  EXPECT_EQ(content("merged.sqlite"), expected);
}

TEST_F(ClusterTest, AMergeLackingAShardSaysWhichRunsAreMissingAndCompletesLater) {
  const std::string expected = oneProcess();
  runShards();
  // A merge with gaps still writes its output and reports them with status 1, unlike the refusals
  // with status 2, which write nothing. That kept output is what the second merge builds on, so it
  // needs only the absent shard.
  const Finished partial = sweep("merge merged.sqlite shard-0.sqlite shard-2.sqlite");
  EXPECT_EQ(partial.status, 1);
  EXPECT_EQ(partial.errors,
            "error: merged.sqlite lacks 4 runs (1, 4, 7, 10); run their shards again and merge "
            "again\n");
  EXPECT_EQ(runsIn("merged.sqlite"), (std::vector<std::int64_t>{0, 2, 3, 5, 6, 8, 9, 11}));

  const Finished completed = sweep("merge merged.sqlite shard-1.sqlite");
  EXPECT_EQ(completed.status, 0) << completed.errors;
  EXPECT_EQ(content("merged.sqlite"), expected);
}

TEST_F(ClusterTest, RefusedMergesWriteNothing) {
  runShards();
  // Only the seed differs, so this sweep has the same run numbers as the first. The merge has to
  // tell them apart by the plan, not by the runs present.
  write("other.toml",
        std::string(kSweep).replace(std::string(kSweep).find("seed = 7"), 8, "seed = 8"));
  ASSERT_EQ(sweep("run other.toml --quiet --shard 0/3 --db other.sqlite").status, 0);
  write("notes.sqlite", "not a database\n");
  fs::copy_file(dir / "shard-0.sqlite", dir / "altered.sqlite");
  // Run 3 is in shard 0 (3 mod 3 = 0), and generation 40 is recorded because every tenth one is.
  // The copy therefore overlaps shard 0 and disagrees with it in one value.
  change("altered.sqlite", "UPDATE series SET sharer = 0.5 WHERE run = 3 AND generation = 40");

  struct Case {
    std::string inputs;
    std::string error;
  };
  const Case cases[] = {
      {"shard-0.sqlite shard-1.sqlite shard-9.sqlite", "error: shard-9.sqlite does not exist\n"},
      {"shard-0.sqlite other.sqlite",
       "error: other.sqlite holds another sweep than "
       "shard-0.sqlite (plan "},
      {"shard-0.sqlite notes.sqlite", "error: notes.sqlite is not a Quillmere sweep database\n"},
      {"shard-0.sqlite shard-1.sqlite altered.sqlite",
       "error: run 3 in altered.sqlite differs from the same run in an earlier input\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inputs);
    const Finished refused = sweep("merge merged.sqlite " + c.inputs);
    EXPECT_EQ(refused.status, 2);
    // Compares only the start of the message, since the text after "(plan " in the second case
    // isn't fixed here.
    EXPECT_EQ(refused.errors.substr(0, c.error.size()), c.error);
    // Neither the output nor the file it was built in.
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
      // rfind with position 0 tests for a prefix, so this also catches files whose names merely
      // begin with merged.sqlite.
      EXPECT_NE(entry.path().filename().string().rfind("merged.sqlite", 0), 0u) << entry.path();
    }
  }

  // Now the output exists before the refusal. Shard 0 alone gives 4 of 12 runs, hence status 1,
  // and the refused merge that follows must leave that file the same byte for byte.
  ASSERT_EQ(sweep("merge merged.sqlite shard-0.sqlite").status, 1);
  const std::string before = readFile(dir / "merged.sqlite");
  EXPECT_EQ(sweep("merge merged.sqlite other.sqlite").status, 2);
  EXPECT_EQ(readFile(dir / "merged.sqlite"), before);
}

TEST_F(ClusterTest, AWrongShardIsRefusedNamingTheOption) {
  // In turn: an index equal to the count, a negative index, a count of zero, no slash, an index
  // that isn't a number, and trailing text after a valid shard.
  for (const std::string shard : {"3/3", "-1/3", "0/0", "1", "a/3", "1/3x"}) {
    SCOPED_TRACE(shard);
    const Finished refused = sweep("run sweep.toml --quiet --shard " + shard + " --db s.sqlite");
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.errors.rfind("error: --shard: ", 0), 0u) << refused.errors;
    // The refusal has to come before the database is created.
    EXPECT_FALSE(fs::exists(dir / "s.sqlite"));
  }
}

bool onPath(const std::string& program) {
  // An unset PATH is read as an empty one, which gives no folders and so the answer false;
  // constructing the stream from a null pointer would be undefined.
  std::istringstream folders(std::getenv("PATH") ? std::getenv("PATH") : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    if (access((fs::path(folder) / program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

// mpirun refuses root unless told otherwise; CI says so in the environment.
bool mpirunUsable(std::string& why) {
  // The reason is filled in only when the answer is false; callers pass it to GTEST_SKIP, which
  // also leaves the test.
  if (!onPath("mpirun")) {
    why = "no mpirun on this machine";
    return false;
  }
  if (geteuid() == 0 && !std::getenv("OMPI_ALLOW_RUN_AS_ROOT")) {
    why = "as root, mpirun needs OMPI_ALLOW_RUN_AS_ROOT=1 OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1";
    return false;
  }
  return true;
}

TEST_F(ClusterTest, ThreeMpiRanksGiveTheOneProcessContent) {
  std::string why;
  if (!mpirunUsable(why)) GTEST_SKIP() << why;
  const std::string expected = oneProcess();
  const Finished ranks = mpiSweep("run sweep.toml --quiet --db mpi.sqlite");
  ASSERT_EQ(ranks.status, 0) << ranks.errors;
  EXPECT_EQ(content("mpi.sqlite"), expected);
  // Run again, nothing is left to do and nothing changes.
  ASSERT_EQ(mpiSweep("run sweep.toml --quiet --db mpi.sqlite").status, 0);
  EXPECT_EQ(content("mpi.sqlite"), expected);
}

// The process ids of mpirun's children, the ranks, with their rank numbers.
std::vector<std::pair<pid_t, int>> ranksOf(pid_t launcher) {
  std::vector<std::pair<pid_t, int>> ranks;
  // Linux lists each process as a numbered folder in /proc. The scan keeps those whose parent is
  // the launcher and whose environment holds a rank number, so other children of mpirun are left
  // out.
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    std::getline(stat, line);
    // The line reads "pid (name) state parent ...", and the name may itself hold spaces or
    // brackets, so the last bracket is the one to trust. In "41 (a b) S 40" it is at 7, and the
    // text from 9 on is "S 40".
    const std::size_t close = line.rfind(')');
    // A process can end between the listing and the read, which leaves the line empty; it is
    // passed over.
    if (close == std::string::npos) continue;
    std::istringstream fields(line.substr(close + 2));
    char state;
    pid_t parent = 0;
    fields >> state >> parent;
    if (parent != launcher) continue;
    std::ifstream environment(entry.path() / "environ", std::ios::binary);
    // Entries in environ are separated by NUL bytes, not newlines.
    for (std::string variable; std::getline(environment, variable, '\0');) {
      if (variable.rfind("OMPI_COMM_WORLD_RANK=", 0) == 0) {
        // The prefix is 21 characters long, so "OMPI_COMM_WORLD_RANK=1" leaves "1".
        ranks.emplace_back(std::stoi(name), std::stoi(variable.substr(21)));
      }
    }
  }
  return ranks;
}

TEST_F(ClusterTest, AnMpiJobKilledPartWayFinishesWhenRunAgain) {
  std::string why;
  if (!mpirunUsable(why)) GTEST_SKIP() << why;
  // Replaces the fixture's sweep before the reference run, so the reference, the killed job and
  // the rerun all read the same plan: 4 points of 25 replicates, 100 runs.
  write("sweep.toml", "generations = " + std::to_string(scaledGenerations(400)) +
                          "\nreplicates = 25\nseed = 11\n"
                          "[parameters]\nconformism = [1, 2, 3, 5]\n[record]\nevery = 10\n");
  const std::string expected = oneProcess();

  // 100 runs of about 10 ms each: the kill comes long before the two working ranks finish,
  // but the test holds also if they finish first.
  std::vector<std::string> launch = kMpiLaunch;
  for (const char* argument : {"run", "sweep.toml", "--quiet", "--db", "mpi.sqlite"}) {
    launch.push_back(argument);
  }
  // Started without waiting for it to end, unlike mpiSweep, so that the test can watch the
  // database while the job runs.
  ChildProcess launcher("mpirun", launch, {.folder = dir});
  // Kill a rank that runs runs once some runs are in.
  pid_t victim = 0;
  ASSERT_TRUE(waitUntil([&] {
    // A job that has already ended stops the wait with no victim chosen; the checks below allow
    // for that.
    if (launcher.exited()) return true;
    // Waiting for five stored runs gives the rerun earlier work to build on, and gives the count
    // after the kill a lower bound.
    if (runsStoredSoFar("mpi.sqlite") < 5) return false;
    for (const auto& [pid, rank] : ranksOf(launcher.pid())) {
      if (rank == 1) victim = pid;
    }
    return victim != 0;
  })) << "rank 1 was not seen running";
  // The guard matters: kill with process id 0 signals the caller's whole process group, this test
  // included. SIGKILL can't be caught, so the rank gets no chance to tidy up.
  if (victim != 0) kill(victim, SIGKILL);
  // The launcher must have ended before the runs are counted and the same database is opened by a
  // second job.
  const ExitStatus status = launcher.wait();
  const std::size_t committed = runsIn("mpi.sqlite").size();
  EXPECT_GE(committed, 5u);
  EXPECT_LE(committed, 100u);
  // If all 100 runs got in before the kill, either exit status is accepted.
  if (committed < 100) {
    EXPECT_NE(status, 0) << "a job stopped part way must not end in success";
  }

  const Finished again = mpiSweep("run sweep.toml --quiet --db mpi.sqlite");
  ASSERT_EQ(again.status, 0) << again.errors;
  EXPECT_EQ(content("mpi.sqlite"), expected);
}

}  // namespace

// Jobs with a writer per node: 5 ranks in 2 pretend nodes of consecutive ranks, {0, 1, 2} and
// {3, 4}: rank 0 hands out, ranks 1 and 3 write, ranks 2 and 4 run runs.
class NodeWriterTest : public ClusterTest {
 protected:
  static std::vector<std::string> launchOf(int ranks, const std::string& arguments) {
    std::vector<std::string> launch{"-np", std::to_string(ranks),     "--oversubscribe",
                                    "-x",  "QUILLMERE_PRETEND_NODES", QUILLMERE_SWEEP};
    for (const std::string& argument : argumentsOf(arguments)) launch.push_back(argument);
    return launch;
  }
  static Launch pretending(int nodes) {
    return {.environment = {"QUILLMERE_PRETEND_NODES=" + std::to_string(nodes)}};
  }
  Launch inFolder(Launch launch) const {
    launch.folder = dir;
    return launch;
  }

  Finished nodeSweep(const std::string& arguments, int ranks = 5, int nodes = 2) const {
    return quillmere::test::run("mpirun", launchOf(ranks, arguments), inFolder(pretending(nodes)));
  }

  // The node databases in the pretend nodes' folders, by path.
  std::vector<fs::path> nodeDatabases() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(dir / "nodes")) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("mpi.sqlite.node-", 0) == 0 &&
          name.find_first_not_of("0123456789", 16) == std::string::npos) {
        found.push_back(entry.path());
      }
    }
    return found;
  }

  // Every file of the test's folder but the sweep file, each node's folder and what the
  // tests compare with.
  std::vector<std::string> filesLeft() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
      if (entry.is_directory()) continue;
      const std::string name = fs::relative(entry.path(), dir).string();
      if (name != "sweep.toml" && name.rfind("one.sqlite", 0) != 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // How long each run stored took: a run run again takes another time.
  std::map<std::string, std::string> secondsOfRuns(const fs::path& database) const {
    const auto runs = queryColumn(database, "SELECT run FROM runs ORDER BY run");
    const auto seconds = queryColumn(database, "SELECT seconds FROM runs ORDER BY run");
    std::map<std::string, std::string> taken;
    for (std::size_t i = 0; i < runs.size(); ++i) taken[runs[i]] = seconds[i];
    return taken;
  }
  std::size_t storedSoFar(const fs::path& database) const {
    return runsStoredSoFar(fs::relative(database, dir).string());
  }

  void SetUp() override {
    ClusterTest::SetUp();
    fs::create_directory(dir / "nodes");
  }
};

TEST_F(NodeWriterTest, FiveRanksInTwoNodesGiveTheOneProcessContent) {
  std::string why;
  if (!mpirunUsable(why)) GTEST_SKIP() << why;
  const std::string expected = oneProcess();
  // What a job stopped while it copied its node databases over would leave.
  write("mpi.sqlite.from-node-7-0", "half a copy");
  const Finished job = nodeSweep("run sweep.toml --quiet --db mpi.sqlite --node-db nodes");
  ASSERT_EQ(job.status, 0) << job.errors;
  EXPECT_EQ(content("mpi.sqlite"), expected);
  // The node databases were merged and removed, and so were their copies and the one left.
  EXPECT_EQ(filesLeft(), std::vector<std::string>{"mpi.sqlite"});
  EXPECT_TRUE(fs::is_directory(dir / "nodes" / "node-0"));
  EXPECT_TRUE(fs::is_directory(dir / "nodes" / "node-1"));

  // Run again, nothing is left to do and nothing changes.
  const Finished again = nodeSweep("run sweep.toml --quiet --db mpi.sqlite --node-db nodes");
  ASSERT_EQ(again.status, 0) << again.errors;
  EXPECT_EQ(content("mpi.sqlite"), expected);
  EXPECT_EQ(filesLeft(), std::vector<std::string>{"mpi.sqlite"});
}

// Four ranks in two nodes, {0, 1} and {2, 3}: the first node's writer has no rank running
// runs beside it, and the other node's takes every result.
TEST_F(NodeWriterTest, FourRanksInTwoNodesGiveTheOneProcessContent) {
  std::string why;
  if (!mpirunUsable(why)) GTEST_SKIP() << why;
  const std::string expected = oneProcess();
  const Finished job = nodeSweep("run sweep.toml --quiet --db mpi.sqlite --node-db nodes", 4);
  ASSERT_EQ(job.status, 0) << job.errors;
  EXPECT_EQ(content("mpi.sqlite"), expected);
  EXPECT_EQ(filesLeft(), std::vector<std::string>{"mpi.sqlite"});
}

TEST_F(NodeWriterTest, AJobKilledPartWayResumesFromTheNodeDatabases) {
  std::string why;
  if (!mpirunUsable(why)) GTEST_SKIP() << why;
  write("sweep.toml", "generations = " + std::to_string(scaledGenerations(400)) +
                          "\nreplicates = 25\nseed = 11\n"
                          "[parameters]\nconformism = [1, 2, 3, 5]\n[record]\nevery = 10\n"
                          "groups = \"end\"\n");
  const std::string expected = oneProcess();

  // 100 runs of about 10 ms each on two ranks: the kill comes long before they finish, once
  // both node databases hold runs, but the test holds also if the job finishes first.
  ChildProcess launcher("mpirun",
                        launchOf(5, "run sweep.toml --quiet --db mpi.sqlite --node-db nodes"),
                        inFolder(pretending(2)));
  ASSERT_TRUE(waitUntil([&] {
    if (launcher.exited()) return true;
    const std::vector<fs::path> databases = nodeDatabases();
    return databases.size() == 2 && storedSoFar(databases[0]) >= 3 &&
           storedSoFar(databases[1]) >= 3;
  })) << "the node databases did not fill";
  // Every rank at once, in the middle of whatever it does: a lost allocation.
  for (const auto& [pid, rank] : ranksOf(launcher.pid())) kill(pid, SIGKILL);
  const ExitStatus status = launcher.wait();

  std::map<std::string, std::string> storedBefore;
  for (const fs::path& database : nodeDatabases()) storedBefore.merge(secondsOfRuns(database));
  if (!storedBefore.empty()) {
    EXPECT_NE(status, 0) << "a job stopped part way must not end in success";
    EXPECT_LT(storedBefore.size(), 100u);
  }

  const Finished again = nodeSweep("run sweep.toml --quiet --db mpi.sqlite --node-db nodes");
  ASSERT_EQ(again.status, 0) << again.errors;
  EXPECT_EQ(content("mpi.sqlite"), expected);
  EXPECT_EQ(filesLeft(), std::vector<std::string>{"mpi.sqlite"});
  // The runs the node databases held were merged, not run again.
  const std::map<std::string, std::string> storedAfter = secondsOfRuns(dir / "mpi.sqlite");
  for (const auto& [run, seconds] : storedBefore) {
    EXPECT_EQ(storedAfter.at(run), seconds) << "run " << run << " was run again";
  }
}

TEST_F(NodeWriterTest, NodeDbWithoutMpiIsRefused) {
  const Finished refused = sweep("run sweep.toml --quiet --db s.sqlite --node-db nodes");
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.errors.rfind("error: --node-db: ", 0), 0u) << refused.errors;
  EXPECT_EQ(std::count(refused.errors.begin(), refused.errors.end(), '\n'), 1);
  EXPECT_EQ(filesLeft(), std::vector<std::string>{});
}

// The lines of a job's errors that are quillmere-sweep's, not mpirun's.
std::vector<std::string> errorLines(const std::string& errors) {
  std::vector<std::string> lines;
  for (const std::string& line : quillmere::test::linesOf(errors)) {
    if (line.rfind("error: ", 0) == 0) lines.push_back(line);
  }
  return lines;
}

// A node database of the same name from another sweep is the job's input too: refused before
// any run, with the job's database not made.
TEST_F(NodeWriterTest, ANodeDatabaseOfAnotherSweepIsRefusedBeforeAnyRun) {
  std::string why;
  if (!mpirunUsable(why)) GTEST_SKIP() << why;
  write("other.toml", "generations = 20\nreplicates = 1\nseed = 5\n");
  fs::create_directories(dir / "nodes" / "node-1");
  ASSERT_EQ(sweep("run other.toml --quiet --db nodes/node-1/mpi.sqlite.node-3").status, 0);
  const std::string left = readFile(dir / "nodes" / "node-1" / "mpi.sqlite.node-3");

  const Finished job = nodeSweep("run sweep.toml --quiet --db mpi.sqlite --node-db nodes");
  EXPECT_EQ(job.status, 2);
  const std::vector<std::string> lines = errorLines(job.errors);
  ASSERT_EQ(lines.size(), 1u) << job.errors;
  EXPECT_NE(lines[0].find("mpi.sqlite.node-3 holds a sweep this file does not only extend"),
            std::string::npos)
      << lines[0];
  EXPECT_EQ(filesLeft(),
            (std::vector<std::string>{"nodes/node-1/mpi.sqlite.node-3", "other.toml"}));
  EXPECT_EQ(readFile(dir / "nodes" / "node-1" / "mpi.sqlite.node-3"), left);
}

TEST_F(NodeWriterTest, BadInputsAreRefusedNamingTheOptionAndWriteNothing) {
  std::string why;
  if (!mpirunUsable(why)) GTEST_SKIP() << why;
  write("a-file", "");
  fs::create_directory(dir / "locked");
  fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  struct Case {
    std::string arguments;
    int ranks;
    std::string pretend;
    std::string error;
  };
  std::vector<Case> cases = {
      {"--node-db nodes", 1, "1", "error: --node-db: needs an MPI job of several ranks"},
      {"--node-db missing", 5, "2", "error: --node-db: 'missing' does not exist"},
      {"--node-db a-file", 5, "2", "error: --node-db: 'a-file' is not a folder"},
      {"--node-db nodes --precision sharer_share_mean=0.1", 5, "2",
       "error: --node-db: a precision run"},
      {"--node-db nodes", 3, "2",
       "error: --node-db: the 3 ranks on 2 nodes leave none to run runs"},
      {"--node-db nodes", 5, "two",
       "error: QUILLMERE_PRETEND_NODES: 'two' is not a count of nodes"},
  };
  // Root writes in any folder.
  if (geteuid() != 0) {
    cases.push_back({"--node-db locked", 5, "2", "error: --node-db: 'locked' is not writable"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments + " on " + std::to_string(c.ranks) + " ranks");
    const Finished refused = quillmere::test::run(
        "mpirun", launchOf(c.ranks, "run sweep.toml --quiet --db s.sqlite " + c.arguments),
        {.folder = dir, .environment = {"QUILLMERE_PRETEND_NODES=" + c.pretend}});
    EXPECT_EQ(refused.status, 2);
    const std::vector<std::string> lines = errorLines(refused.errors);
    ASSERT_EQ(lines.size(), 1u) << refused.errors;
    EXPECT_EQ(lines[0].rfind(c.error, 0), 0u) << lines[0];
    EXPECT_EQ(filesLeft(), (std::vector<std::string>{"a-file"}));
  }
}
