// The support that process-level tests stand on: what a child is given, what it leaves,
// how it ended, and that no wait outlasts its bound.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "support/ChildProcess.h"
#include "support/FileText.h"
#include "support/TempFolder.h"

namespace quillmere::test {
namespace {

namespace fs = std::filesystem;

// Goes through `run`, so a test gets status, output and errors together once the script has ended.
Finished shell(const std::string& script) { return run("/bin/sh", {"-c", script}); }

TEST(ChildProcessTest, GivesArgumentsInputEnvironmentAndFolder) {
  const TempFolder folder;
  // After `sh -c script` the next argument becomes $0, so "zero" is $0 and "one two" stays whole
  // as $1. printf repeats '%s|' for each of its six arguments, and $(cat) drops the final newline
  // of the input.
  const std::string script =
      R"sh(printf '%s|' "$0" "$1" "$QUILLMERE_PROBE" "$HOME" "$(cat)" "$(pwd)"; exit 3)sh";
  const Finished finished = run("/bin/sh", {"-c", script, "zero", "one two"},
                                {.folder = folder.path(),
                                 .environment = {"QUILLMERE_PROBE=set", "HOME=elsewhere"},
                                 .input = "from stdin\n"});
  EXPECT_EQ(finished.status, 3);
  // The shell reports its folder with links resolved, so a temporary folder reached through a
  // symbolic link must be resolved here too.
  EXPECT_EQ(finished.output,
            "zero|one two|set|elsewhere|from stdin|" + fs::canonical(folder.path()).string() + "|");
  EXPECT_EQ(shell("printf oops >&2").errors, "oops");
  // Without input, cat must meet the end of its input at once instead of waiting.
  EXPECT_EQ(shell("cat").output, "");
}

TEST(ChildProcessTest, CapturesMoreOutputThanAPipeHolds) {
  // The child writes all its output before its errors. A parent that read the errors to their end
  // first would wait on a child stuck at a full pipe.
  const Finished finished = shell("head -c 1000000 /dev/zero; head -c 300000 /dev/zero >&2");
  EXPECT_EQ(finished.status, 0);
  EXPECT_EQ(finished.output, std::string(1000000, '\0'));
  EXPECT_EQ(finished.errors.size(), 300000u);
}

TEST(ChildProcessTest, TellsAnExitFromAKillingSignal) {
  ChildProcess sleeper("sleep", {"600"});
  EXPECT_FALSE(sleeper.exited());
  sleeper.signal(SIGTERM);
  EXPECT_EQ(sleeper.wait(), ExitStatus::killedBy(SIGTERM));
  // A bare number compares as an exit: 128 + 15 is 143, which a shell would report for SIGTERM,
  // yet it must not equal the signal itself. The second wait also shows that the status can be
  // asked for again.
  EXPECT_NE(sleeper.wait(), 128 + SIGTERM);
  EXPECT_EQ(shell("exit 143").status, 143);
  EXPECT_NE(shell("exit 143").status, ExitStatus::killedBy(SIGTERM));
}

TEST(ChildProcessTest, RunsThePreparationInTheChildOnly) {
  // An ignored signal stays ignored across exec, so the shell inherits what `inChild` set and
  // outlives its own kill.
  const Finished finished = run("/bin/sh", {"-c", "kill -s USR1 $$; echo still here"},
                                {.inChild = [] { signal(SIGUSR1, SIG_IGN); }});
  EXPECT_EQ(finished.status, 0);
  EXPECT_EQ(finished.output, "still here\n");
  // Had the preparation run in the test process, this shell would inherit the ignored signal as
  // well and exit with 0.
  EXPECT_EQ(shell("kill -s USR1 $$; echo still here").status, ExitStatus::killedBy(SIGUSR1));
}

TEST(ChildProcessTest, AWaitPastItsBoundKillsTheChildAndSaysSo) {
  ChildProcess sleeper("sleep", {"600"});
  try {
    sleeper.wait(std::chrono::milliseconds(50));
    FAIL() << "the wait returned";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("sleep (process "), std::string::npos) << error.what();
  }
  // Checked without another wait: the child must already be gone when the exception arrives, and
  // not be left to sleep out its 600 seconds.
  EXPECT_TRUE(sleeper.exited());
  EXPECT_EQ(sleeper.wait(), ExitStatus::killedBy(SIGKILL));
}

TEST(ChildProcessTest, AProgramThatCannotStartIsAnError) {
  const TempFolder folder;
  // A failed start comes as an exception, so it cannot be mistaken for a status the program itself
  // returned.
  EXPECT_THROW(run("no-such-program-anywhere", {}), std::system_error);
  EXPECT_THROW(run("/bin/true", {}, {.folder = folder.path() / "missing"}), std::system_error);
}

TEST(ChildProcessTest, CpuTimeGrowsWhileTheChildWorks) {
  ChildProcess busy("/bin/sh", {"-c", "while :; do :; done"});
  const auto start = busy.cpuTime();
  // Measured from `start`, so time spent on starting the shell does not count as growth.
  EXPECT_TRUE(waitUntil([&] { return busy.cpuTime() >= start + std::chrono::milliseconds(20); }));
}

TEST(TempFolderTest, IsFreshAndGoesWithEverythingInIt) {
  fs::path kept;
  {
    const TempFolder one;
    const TempFolder two;
    EXPECT_NE(one.path(), two.path());
    EXPECT_TRUE(fs::is_empty(one.path()));
    fs::create_directories(one.path() / "a" / "b");
    writeFile(one.path() / "a" / "b" / "c.txt", "x");
    writeFile(one.path() / "d.txt", "y");
    one.clear();
    EXPECT_TRUE(fs::is_empty(one.path()));
    writeFile(one.path() / "e.txt", "z");
    // Copied, because the folder object and the path it holds end at the brace below.
    kept = one.path();
  }
  EXPECT_FALSE(fs::exists(kept));
}

TEST(FileTextTest, ReadsBackBytesAndSplitsLines) {
  const TempFolder folder;
  // The length is given because a plain literal would end at its zero byte; the 12 bytes include
  // that one.
  const std::string bytes("a\r\nb\0c\r\ntail", 12);
  writeFile(folder.path() / "f", bytes);
  EXPECT_EQ(readFile(folder.path() / "f"), bytes);
  EXPECT_EQ(readFile(folder.path() / "missing"), "");
  EXPECT_EQ(linesOf("a\r\nb\r\ntail", "\r\n"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(linesOf("x\n\ny\n"), (std::vector<std::string>{"x", "", "y"}));
  EXPECT_EQ(argumentsOf("  --rounds 3\t--quiet "),
            (std::vector<std::string>{"--rounds", "3", "--quiet"}));
}

}  // namespace
}  // namespace quillmere::test
