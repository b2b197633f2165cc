// Design sweeps through the program: they resume like a grid, and `sensitivity` reads their
// design back from the database.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "SweepContent.h"
#include "support/ChildProcess.h"
#include "support/FileText.h"
#include "support/TempFolder.h"
#include "support/Waiting.h"
#include "support/Workload.h"
#include "sweep/execute/MetricTable.h"

namespace {

using quillmere::test::ChildProcess;
using quillmere::test::Finished;
using quillmere::test::linesOf;
using quillmere::test::readFile;
using quillmere::test::scaledGenerations;
using quillmere::test::waitUntil;

std::string designFile(const std::string& method, int samples, int generations = 200) {
  return "generations = " + std::to_string(generations) + "\nseed = 11\n[design]\nmethod = \"" +
         method + "\"\nsamples = " + std::to_string(samples) +
         "\n[parameters]\nmigration = { min = 0.0, max = 0.3 }\n"
         "conformism = { min = 1, max = 5, integer = true }\n"
         "mutation = { min = 0.05, max = 0.3 }\ngroups = 9\n"
         "[record]\nevery = 50\ngroups = \"none\"\n";
}

std::string with(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

class DesignSweepTest : public ::testing::Test {
 protected:
  Finished sweep(const std::string& arguments) const {
    return quillmere::test::run(QUILLMERE_SWEEP, quillmere::test::argumentsOf(arguments),
                                {.folder = dir});
  }
  void write(const std::string& name, const std::string& content) const {
    quillmere::test::writeFile(dir / name, content);
  }
  std::string content(const std::string& database) const {
    return quillmere::testing::sweepContent(dir / database);
  }
  std::int64_t runsDone(const std::string& database) const {
    for (const std::string& line : linesOf(sweep("status " + database).output)) {
      if (line.rfind("done", 0) == 0) return std::stoll(line.substr(4));
    }
    return 0;
  }

  const quillmere::test::TempFolder folder;
  const std::filesystem::path dir = folder.path();
};

TEST_F(DesignSweepTest, AKilledDesignSweepResumedEqualsOneRunWhole) {
  // Long enough that the kill lands part way on any machine but a very fast one.
  write("sobol.toml", designFile("sobol", 32, scaledGenerations(1000)));
  ASSERT_EQ(sweep("run sobol.toml --db whole.sqlite --quiet").status, 0);
  ChildProcess child(QUILLMERE_SWEEP,
                     {"run", "sobol.toml", "--db", "killed.sqlite", "--jobs", "2", "--quiet"},
                     {.folder = dir});
  ASSERT_TRUE(waitUntil([&] { return child.exited() || runsDone("killed.sqlite") >= 5; }));
  child.signal(SIGKILL);
  child.wait();
  EXPECT_GE(runsDone("killed.sqlite"), 5);
  EXPECT_EQ(sweep("run sobol.toml --db killed.sqlite --quiet").status, 0);
  EXPECT_EQ(content("killed.sqlite"), content("whole.sqlite"));
}

// More replicates, more values and more samples keep the done runs; the result is the sweep
// the edited file makes from the start.
TEST_F(DesignSweepTest, AGrownSweepEqualsTheSameSweepRunWhole) {
  const std::string grid =
      "generations = 100\nreplicates = 2\nseed = 5\n[parameters]\nmigration = [0.0, 0.1]\n"
      "groups = 9\n[record]\nevery = 20\n";
  const struct {
    std::string first, grown, kept;
  } cases[] = {
      {grid,
       "generations = 100\nreplicates = 3\nseed = 5\n[parameters]\n"
       "migration = [0.0, 0.05, 0.1]\ngroups = 9\n[record]\nevery = 20\n",
       "kept its 4 done runs, 5 runs to do"},
      {designFile("sobol", 8), designFile("sobol", 10), "kept its 48 done runs, 12 runs to do"},
  };
  for (const auto& c : cases) {
    write("first.toml", c.first);
    write("grown.toml", c.grown);
    std::filesystem::remove(dir / "grown.sqlite");
    std::filesystem::remove(dir / "whole.sqlite");
    ASSERT_EQ(sweep("run first.toml --db grown.sqlite --quiet").status, 0);
    const Finished grown = sweep("run grown.toml --db grown.sqlite --quiet");
    EXPECT_EQ(grown.status, 0);
    EXPECT_EQ(grown.errors, "grew the sweep in grown.sqlite: " + c.kept + "\n");
    ASSERT_EQ(sweep("run grown.toml --db whole.sqlite --quiet").status, 0);
    EXPECT_EQ(content("grown.sqlite"), content("whole.sqlite"));
    EXPECT_EQ(sweep("export grown.sqlite --table points").output,
              sweep("export whole.sqlite --table points").output);
  }
  write("longer.toml", with(grid, "generations = 100", "generations = 101"));
  // grown.sqlite holds the last case, the design of 200 generations.
  const Finished refused = sweep("run longer.toml --db grown.sqlite --quiet");
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.errors,
            "error: grown.sqlite holds a sweep this file does not only extend: generations changed "
            "from 200 to 101; give another --db\n");
}

TEST_F(DesignSweepTest, SensitivityGivesOneRowPerSampledParameter) {
  const struct {
    const char* method;
    const char* header;
    std::vector<std::string> rows;
    std::string last;  // of the table's output
  } cases[] = {{"sobol",
                "parameter,S1,S1_low,S1_high,ST,ST_low,ST_high,indices",
                {"migration", "conformism", "mutation", "seed"},
                "These indices include the noise left in the replicate means: taking it off "
                "needs two or more replicates of every point."},
               {"morris",
                "parameter,mu,mu_star,mu_star_low,mu_star_high,sigma",
                {"migration", "conformism", "mutation"},
                "These effects include the noise: a noise floor for mu* needs replicates."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    write("s.toml", designFile(c.method, 8));
    const std::string database = std::string(c.method) + ".sqlite";
    ASSERT_EQ(sweep("run s.toml --db " + database + " --quiet").status, 0);
    const Finished table = sweep("sensitivity " + database + " --metric punisher_final");
    EXPECT_EQ(table.status, 0) << table.errors;
    // Caption, header, rows, then for sobol the seed's share of the variance, and what the
    // one replicate leaves in.
    const std::vector<std::string> shown = linesOf(table.output);
    ASSERT_GE(shown.size(), 3 + c.rows.size());
    EXPECT_EQ(shown.size() > 3 + c.rows.size(), c.rows.back() == "seed");
    EXPECT_EQ(shown.back(), c.last);
    ASSERT_EQ(sweep("sensitivity " + database + " --csv indices.csv").status, 0);
    const std::vector<std::string> lines = linesOf(readFile(dir / "indices.csv"));
    ASSERT_EQ(lines.size(), 1 + c.rows.size());
    EXPECT_EQ(lines[0], c.header);
    for (std::size_t r = 0; r < c.rows.size(); ++r) {
      EXPECT_EQ(lines[r + 1].rfind(c.rows[r] + ",", 0), 0u) << lines[r + 1];
    }

    ASSERT_EQ(sweep("plot " + database + " sensitivity -o indices.svg").status, 0);
    const std::string svg = readFile(dir / "indices.svg");
    for (const std::string& name : c.rows) {
      EXPECT_NE(svg.find(">" + name + "<"), std::string::npos) << name;
    }
    // The seed's bars in vermillion, a colour no parameter's bar has.
    EXPECT_EQ(svg.find("#d55e00") != std::string::npos, c.rows.back() == "seed");
  }
}

// The sweep file names a parameter by its option; the table, its CSV and the plot as the
// database spells it, as every other report does: win_constant, never win-constant.
TEST_F(DesignSweepTest, TheIndicesNameParametersAsTheDatabaseSpellsThem) {
  for (const char* method : {"sobol", "morris"}) {
    SCOPED_TRACE(method);
    write("names.toml", with(designFile(method, 8, 60), "mutation", "win-constant"));
    std::filesystem::remove(dir / "names.sqlite");
    ASSERT_EQ(sweep("run names.toml --db names.sqlite --quiet").status, 0);
    const std::string table = sweep("sensitivity names.sqlite").output;
    EXPECT_NE(table.find("\nwin_constant "), std::string::npos) << table;
    EXPECT_EQ(table.find("win-constant"), std::string::npos) << table;
    ASSERT_EQ(sweep("sensitivity names.sqlite --csv names.csv").status, 0);
    EXPECT_NE(readFile(dir / "names.csv").find("\nwin_constant,"), std::string::npos);
    const Finished plot = sweep("plot names.sqlite sensitivity -o names.svg");
    ASSERT_EQ(plot.status, 0) << plot.errors;
    const std::string svg = readFile(dir / "names.svg");
    EXPECT_NE(svg.find(">win_constant<"), std::string::npos);
    EXPECT_EQ(svg.find("win-constant"), std::string::npos);
  }
}

// In the punishment game ambiguity changes nothing: with the seed as a factor of the design,
// A_B^(ambiguity) runs A's seed and gives A's results to the last bit.
TEST_F(DesignSweepTest, AParameterWithoutEffectGetsExactlyZero) {
  const auto file = [](const char* method) {
    return std::string("generations = 60\nseed = 3\n[design]\nmethod = \"") + method +
           "\"\nsamples = 8\n[parameters]\ngame = \"punishment\"\n"
           "migration = { min = 0.0, max = 0.3 }\nambiguity = { min = 0.0, max = 0.5 }\n"
           "groups = 6\n[record]\nevery = 20\ngroups = \"none\"\n";
  };
  const struct {
    const char* method;
    std::string ambiguity;  // the CSV row
  } cases[] = {{"sobol", "ambiguity,0,0,0,0,0,0,replicate means"}, {"morris", "ambiguity,0,0,0,0,0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    write("inert.toml", file(c.method));
    std::filesystem::remove(dir / "inert.sqlite");
    ASSERT_EQ(sweep("run inert.toml --db inert.sqlite --quiet").status, 0);
    ASSERT_EQ(sweep("sensitivity inert.sqlite --csv inert.csv").status, 0);
    const std::vector<std::string> lines = linesOf(readFile(dir / "inert.csv"));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[2], c.ambiguity);
  }
}

// With replicates the noise is measured twice: from the spread within points, and as the
// seed's own total index; at 200 generations it swamps the parameters, and the output says so.
// The indices of the mean response follow, corrected as the seeds allow, or a sentence says
// that the indices include the noise.
TEST_F(DesignSweepTest, SensitivityReportsTheNoise) {
  const std::string twice = with(designFile("sobol", 8), "seed = 11", "seed = 11\nreplicates = 2");
  const std::string loud =
      "Noise is more than a fifth of the variance, so these indices mostly measure noise: "
      "add replicates.";
  const std::string included =
      "These indices include the noise left in the replicate means: taking it off needs two or "
      "more replicates of every point.";
  const std::string ownSeeds = with(twice, "samples = 8", "samples = 8\nseed-factor = false");
  const struct {
    const char* name;
    std::string file;
    std::size_t rows;                // of the indices
    std::vector<std::string> after;  // the lines after the indices, from the noise on
    std::string corrected;           // in the line on the mean response
  } cases[] = {
      {"the seed a factor",
       twice,
       4,
       {"noise (replicates): ", "noise (the seed's ST): ", loud,
        "Indices of the mean response: the replicate means' noise, ", "parameter  ", "migration  ",
        "conformism  ", "mutation  "},
       " of Var(Y), taken off it; ST still includes the noise each parameter changes"},
      {"one replicate", designFile("sobol", 8), 4, {"noise (the seed's ST): ", loud, included}, ""},
      // conformism takes five values: some A_B^(conformism) repeat A's values, seed and run.
      {"seeds from the values",
       ownSeeds,
       3,
       {"noise (replicates): ", loud, "Indices of the mean response: the replicate means' noise, ",
        "parameter  ", "migration  ", "conformism  ", "mutation  "},
       " of Var(Y), taken off it and off each ST's numerator"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write("noisy.toml", c.file);
    std::filesystem::remove(dir / "noisy.sqlite");
    ASSERT_EQ(sweep("run noisy.toml --db noisy.sqlite --quiet").status, 0);
    const Finished table = sweep("sensitivity noisy.sqlite");
    ASSERT_EQ(table.status, 0) << table.errors;
    const std::vector<std::string> lines = linesOf(table.output);
    ASSERT_EQ(lines.size(), 2 + c.rows + c.after.size()) << table.output;
    for (std::size_t i = 0; i < c.after.size(); ++i) {
      EXPECT_EQ(lines[2 + c.rows + i].rfind(c.after[i], 0), 0u) << lines[2 + c.rows + i];
    }
    if (!c.corrected.empty()) {
      EXPECT_NE(table.output.find(c.corrected), std::string::npos);
    }
    // The CSV holds both tables, told apart by their last column, in the table's numbers.
    ASSERT_EQ(sweep("sensitivity noisy.sqlite --csv noisy.csv").status, 0);
    const std::vector<std::string> csv = linesOf(readFile(dir / "noisy.csv"));
    const std::size_t corrected = c.corrected.empty() ? 0 : 3;
    ASSERT_EQ(csv.size(), 1 + c.rows + corrected);
    for (std::size_t r = 1; r < csv.size(); ++r) {
      const std::string of = r <= c.rows ? ",replicate means" : ",mean response";
      EXPECT_EQ(csv[r].substr(csv[r].size() - of.size()), of) << csv[r];
    }
  }
}

TEST_F(DesignSweepTest, SensitivityRefusesWhatItCannotAnswer) {
  write("grid.toml", "generations = 20\n[parameters]\nmigration = [0.1, 0.2]\n");
  ASSERT_EQ(sweep("run grid.toml --db grid.sqlite --quiet").status, 0);
  write("sobol.toml", designFile("sobol", 8));
  ASSERT_EQ(sweep("run sobol.toml --db part.sqlite --shard 0/2 --quiet").status, 0);
  ASSERT_EQ(sweep("run sobol.toml --db whole.sqlite --quiet").status, 0);
  const struct {
    std::string arguments;
    std::string error;
  } cases[] = {
      {"sensitivity grid.sqlite",
       "error: the sweep's design is grid; sensitivity needs method = \"sobol\" or \"morris\"\n"},
      {"sensitivity part.sqlite",
       "error: 24 of 48 runs of the design are not done; run the sweep to its end first\n"},
      {"plot part.sqlite sensitivity -o part.svg",
       "error: 24 of 48 runs of the design are not done; run the sweep to its end first\n"},
      {"sensitivity whole.sqlite --seed -1",
       "error: --seed: '-1' is not a whole number from 0 to 2^64 - 1\n"},
      {"sensitivity whole.sqlite --seed 18446744073709551616",
       "error: --seed: '18446744073709551616' is not a whole number from 0 to 2^64 - 1\n"},
      {"sensitivity grid.sqlite --metric nothing",
       "error: --metric: " + quillmere::unknownMetric("nothing") + "\n"},
      {"plot grid.sqlite sensitivity -o grid.svg",
       "error: the sweep's design is grid; sensitivity needs method = \"sobol\" or \"morris\"\n"},
  };
  for (const auto& c : cases) {
    const Finished output = sweep(c.arguments);
    EXPECT_EQ(output.status, 2) << c.arguments;
    EXPECT_EQ(output.errors, c.error) << c.arguments;
  }
  // A generation that some runs never reach has no value in them: refused, with how many.
  const Finished settled = sweep("sensitivity whole.sqlite --metric punisher_settled");
  EXPECT_EQ(settled.status, 2);
  EXPECT_EQ(settled.errors.rfind("error: punisher_settled is not reached in ", 0), 0u)
      << settled.errors;
  EXPECT_NE(settled.errors.find(" of 48 runs, and the indices need a value of every run"),
            std::string::npos)
      << settled.errors;
  // Punishers rarely lead here: some resamples have no variance, and their intervals are
  // no numbers.
  const Finished table = sweep("sensitivity whole.sqlite --metric punisher_leads");
  EXPECT_EQ(table.status, 0);
  EXPECT_NE(table.output.find("n/a"), std::string::npos);
  EXPECT_EQ(table.output.find("nan"), std::string::npos);
  ASSERT_EQ(sweep("sensitivity whole.sqlite --metric punisher_leads --csv leads.csv").status, 0);
  const std::vector<std::string> lines = linesOf(readFile(dir / "leads.csv"));
  ASSERT_GE(lines.size(), 2u);
  EXPECT_NE(lines[1].find(",,"), std::string::npos) << lines[1];
}

}  // namespace
