// Sweep files to plans: the product of the swept values, ranges in decimal steps, the
// defaults, and every error with its line and key.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "sweep/plan/SweepFile.h"

namespace quillmere {
namespace {

// Gives sweep files as text to parseSweepFile and checks the plan that comes back, or the exact
// message of the SweepFileError it throws. The second argument supplies the file name for
// messages, so these texts need no file on disk. Good texts are followed through to the plan's
// points, run numbering, record settings and hash: first for grids, where lists and ranges are
// multiplied out, later for designs, which sample between a min and a max. Numbers from lists and
// ranges are compared exactly, since they must equal the doubles nearest to the decimals written.
std::vector<double> migrationsOf(const SweepPlan& plan) {
  std::vector<double> values;
  for (const SweepPoint& point : plan.points) values.push_back(point.parameters.migrationRate);
  return values;
}

TEST(SweepFileTest, ThePointsAreTheProductWithTheFirstSweptKeySlowest) {
  const SweepPlan plan = parseSweepFile(R"(
generations = 300
replicates = 4
seed = 99
[parameters]
migration = [0.1, 0.3]
game = ["punishment", "property"]
group-size = 10
competition = [0, 2, 4]
)",
                                        "s.toml");
  EXPECT_EQ(plan.generations, 300);
  EXPECT_EQ(plan.replicates, 4);
  EXPECT_EQ(plan.baseSeed, 99u);
  // The order is that of the file and decides the numbering of points. group-size is absent
  // because it has a single value.
  EXPECT_EQ(plan.swept, (std::vector<std::string>{"migration", "game", "competition"}));
  ASSERT_EQ(plan.points.size(), 12u);
  EXPECT_EQ(plan.runCount(), 48);
  // Indices work like digits: 6 points for each migration, 3 for each game, 1 for each
  // competition. So 7 = 1 * 6 + 0 * 3 + 1 takes the second migration, the first game and the
  // second competition.
  const SweepPoint& seventh = plan.points[7];  // migration 0.3, punishment, competition 2
  EXPECT_EQ(seventh.parameters.migrationRate, 0.3);
  EXPECT_EQ(seventh.parameters.game, GameMode::Punishment);
  EXPECT_EQ(seventh.parameters.competitionInterval, 2);
  EXPECT_EQ(seventh.parameters.groupSize, 10);
  // The number of rounds comes from the top-level generations; a rounds key under [parameters] is
  // refused in the error cases below.
  EXPECT_EQ(seventh.parameters.roundCount, 300);
  // 3 = 0 * 6 + 1 * 3 + 0: the first point at which the game changes.
  EXPECT_EQ(plan.points[3].parameters.game, GameMode::Property);
  // A point's replicates have neighbouring run numbers: run = point * replicates + replicate, so
  // with 4 replicates run 29 is 7 * 4 + 1.
  EXPECT_EQ(plan.identity(29).point, 7);
  EXPECT_EQ(plan.identity(29).replicate, 1);
}

TEST(SweepFileTest, AnOptionTheFileDoesNotNameKeepsTheCommandLinesDefault) {
  const SweepPlan plan = parseSweepFile("[parameters]\nconformism = 3\n", "s.toml");
  ASSERT_EQ(plan.points.size(), 1u);
  const SweepPoint& point = plan.points.front();
  EXPECT_EQ(point.parameters.ambiguity, 0.0);
  EXPECT_EQ(point.parameters.migrationRate, 0.1);
  EXPECT_EQ(point.parameters.roundCount, 10000);
  EXPECT_EQ(point.parameters.conformism, 3.0);
  EXPECT_EQ(point.parameters.nGroups, 25);
  EXPECT_EQ(point.parameters.competitionInterval, 1);
  EXPECT_EQ(point.parameters.game, GameMode::Punishment);
  // conformism is named in the file, yet a parameter counts as swept only when it takes more than
  // one value or is sampled.
  EXPECT_TRUE(plan.swept.empty());
  EXPECT_EQ(plan.replicates, 1);
  EXPECT_EQ(plan.record.every, 10);
  EXPECT_EQ(plan.record.groups, RecordSettings::Groups::End);
  // Without a window in the file, the second half of the run is taken: 5000 to 10000 of the
  // default 10000 generations.
  EXPECT_EQ(plan.record.windowFrom, 5000);
  EXPECT_EQ(plan.record.windowTo, 10000);
}

TEST(SweepFileTest, RangesGiveTheDecimalsAPersonWrites) {
  const struct {
    // The end belongs to the range only if a step lands on it: from 0 by 0.3 the next value after
    // 0.9 would be 1.2, so 1 is left out. A negative step counts down, and equal ends give one
    // value whatever the step.
    const char* range;
    std::vector<std::string> texts;
  } cases[] = {
      {"{ from = 0.0, to = 0.5, step = 0.05 }",
       {"0", "0.05", "0.1", "0.15", "0.2", "0.25", "0.3", "0.35", "0.4", "0.45", "0.5"}},
      {"{ from = 0, to = 1, step = 0.3 }", {"0", "0.3", "0.6", "0.9"}},  // 1 is not reached
      {"{ from = 0.5, to = 0.1, step = -0.2 }", {"0.5", "0.3", "0.1"}},
      {"{ from = 0.1, to = 0.1, step = 1 }", {"0.1"}},
      {"{ from = 0.001, to = 0.0012, step = 0.0001 }", {"0.001", "0.0011", "0.0012"}},
  };
  for (const auto& c : cases) {
    const SweepPlan plan =
        parseSweepFile(std::string("[parameters]\nmigration = ") + c.range + "\n", "s.toml");
    std::vector<double> values;
    for (const std::string& text : c.texts) values.push_back(std::stod(text));
    // Exact equality is the point of the test. Multiplying doubles drifts, as 3 * 0.1 gives
    // 0.30000000000000004 and not 0.3, and such a value would no longer equal the same number
    // typed in a list.
    EXPECT_EQ(migrationsOf(plan), values) << c.range;
  }
}

TEST(SweepFileTest, NumbersBecomeTheTextsTheyWereWrittenAs) {
  const SweepPlan plan = parseSweepFile(
      "[parameters]\nvalue = 2.9\nmutation = 1e-3\ngroup-size = [+4, 6]\nwin-constant = 2\n",
      "s.toml");
  // group-size has the only list, so the first point carries its first value, +4, while the other
  // parameters are the same in both points.
  const SweepPoint& point = plan.points.front();
  EXPECT_EQ(point.parameters.V, 2);  // truncated, as from the box
  EXPECT_EQ(point.parameters.mutationRate, 0.001);
  EXPECT_EQ(point.parameters.groupSize, 4);
  // A whole number in the file is accepted for a parameter that holds a real number.
  EXPECT_EQ(point.parameters.winConstant, 2.0);
}

TEST(SweepFileTest, RecordSettingsAreRead) {
  const SweepPlan plan = parseSweepFile(
      "generations = 100\n[record]\nevery = 5\ngroups = 20\nwindow = [10, 90]\n", "s.toml");
  EXPECT_EQ(plan.record.every, 5);
  // groups takes either a word or a number: a number selects Every and is kept in groupsEvery,
  // here 20.
  EXPECT_EQ(plan.record.groups, RecordSettings::Groups::Every);
  EXPECT_EQ(plan.record.groupsEvery, 20);
  // The window is given as first and end. The end must lie above the first and may not pass the
  // number of generations, so after 10 it could be 11 to 100 here.
  EXPECT_EQ(plan.record.windowFrom, 10);
  EXPECT_EQ(plan.record.windowTo, 90);
  EXPECT_EQ(parseSweepFile("[record]\ngroups = \"none\"\n", "s.toml").record.groups,
            RecordSettings::Groups::None);
}

TEST(SweepFileTest, ThePlanHashChangesWithWhatDecidesTheResults) {
  // The text ends inside [parameters]. Further parameters or a new table can therefore be
  // appended, but top-level keys such as replicates must be put in front, or TOML would read them
  // as parameters.
  const std::string base = "generations = 100\nseed = 7\n[parameters]\nmigration = [0.1, 0.2]\n";
  const std::string hash = parseSweepFile(base, "a.toml").hash();
  EXPECT_EQ(parseSweepFile("# a comment\n" + base, "b.toml").hash(), hash);
  // Writing a parameter at its default value gives the same plan as leaving it out, so the hash
  // must not move.
  EXPECT_EQ(parseSweepFile(base + "ambiguity = 0.0\n", "b.toml").hash(), hash);
  // Each text changes one thing. The last only swaps the two migrations: the values are the same,
  // but they belong to other point numbers, so stored runs would no longer match the plan.
  for (const std::string& changed :
       {base + "cows = 4\n", "replicates = 2\n" + base, "common-random-numbers = true\n" + base,
        base + "[record]\nevery = 5\n",
        std::string("generations = 100\nseed = 8\n[parameters]\nmigration = [0.1, 0.2]\n"),
        std::string("generations = 100\nseed = 7\n[parameters]\nmigration = [0.2, 0.1]\n")}) {
    EXPECT_NE(parseSweepFile(changed, "b.toml").hash(), hash) << changed;
  }
}

TEST(SweepFileTest, EveryErrorNamesTheFileLineKeyAndProblem) {
  const struct {
    // Most texts hold one mistake, but some would fail a later check too, so they also fix the
    // order of checks: levels = 5 is reported although that design samples no parameter. Blank
    // lines and extra keys before the mistake show that the line is counted and not assumed to be
    // the first.
    const char* file;
    // The form is file:line: key: problem, with keys of [record] and [design] written after their
    // table's name. A limit on size is reported at the key that passes it: 1000 cows by 1001
    // mutations make 1001000 points, named at mutation, and 20000 points by 1000 replicates make
    // 20000000 runs, named at replicates. The sobol case needs 30000 * (2 + 3) = 150000 points. A
    // span from -1e308 to 1e308 is 2e308, beyond the largest double, although both ends are
    // finite.
    const char* message;
  } cases[] = {
      {"generations = \n",
       "s.toml:1: Error while parsing key-value pair: expected value, saw '\\n'"},
      {"generations = 0\n", "s.toml:1: generations: 0 is not in 1 to 2147483647"},
      {"generations = \"a\"\n", "s.toml:1: generations: expected an integer"},
      {"\ncolour = 3\n", "s.toml:2: colour: unknown key"},
      {"replicates = 0\n", "s.toml:1: replicates: 0 is not in 1 to 1000000"},
      {"seed = -1\n", "s.toml:1: seed: -1 is not in 0 to 9223372036854775807"},
      {"common-random-numbers = 1\n", "s.toml:1: common-random-numbers: expected true or false"},
      {"parameters = 3\n", "s.toml:1: parameters: expected a table"},
      {"[parameters]\nmigration = []\n", "s.toml:2: migration: the list is empty"},
      {"[parameters]\nmigration = { from = 0, to = 1, step = 0 }\n",
       "s.toml:2: migration: the step is zero"},
      {"[parameters]\nmigration = { from = 0, to = 1, step = -0.1 }\n",
       "s.toml:2: migration: the step leads away from 'to'"},
      {"[parameters]\nmigration = { from = 0, to = 1 }\n",
       "s.toml:2: migration: a range needs 'step'"},
      {"[parameters]\nmigration = { from = 0, to = 1, step = 0.5, by = 2 }\n",
       "s.toml:2: migration: unknown key 'by' in a range"},
      {"[parameters]\nmigration = { from = 0, to = 0.1, step = 0.0000000000001 }\n",
       "s.toml:2: migration: a range's numbers need at most 12 decimals and 15 digits"},
      {"[parameters]\ngame = { from = 0, to = 1, step = 1 }\n",
       "s.toml:2: game: a range needs a numeric option"},
      {"[parameters]\ngame = \"chess\"\n",
       "s.toml:2: game: 'chess' is not a game: punishment or property"},
      {"[parameters]\ngame = 1\n", "s.toml:2: game: expected a string"},
      {"[parameters]\nmigration = \"0.1\"\n", "s.toml:2: migration: expected a number"},
      {"[parameters]\nmigration = [0.1, true]\n", "s.toml:2: migration: expected a number"},
      {"[parameters]\nrounds = 10\n", "s.toml:2: rounds: set by the top-level key 'generations'"},
      {"[parameters]\nseed = 10\n", "s.toml:2: seed: not an option that defines a run"},
      {"[parameters]\ncompetition = 5\n", "s.toml:2: competition: 5 is not in 0 to 4"},
      {"[parameters]\ncompetition = 1.5\n", "s.toml:2: competition: '1.5' is not an integer"},
      {"[parameters]\ncompetition = { from = 0, to = 1, step = 0.5 }\n",
       "s.toml:2: competition: expected an integer"},
      // Refused points, with the messages and order of the window's checks.
      {"[parameters]\n\ngroup-size = [20, 21]\n",
       "s.toml:3: group-size: Group size must be even number!"},
      {"[parameters]\ngroup-size = 20.5\n",
       "s.toml:2: group-size: '20.5' is not a valid integer value"},
      {"[parameters]\ngroup-size = 60\n",
       "s.toml:2: group-size: Group size must be between 2 and 50!"},
      {"[parameters]\ngroups = 26\n",
       "s.toml:2: groups: Number of groups must be between 1 and 25!"},
      {"[parameters]\nconformism = 0\n",
       "s.toml:2: conformism: Level of Conformism must be a positive integer!!"},
      {"[parameters]\nconformism = 1.5\n",
       "s.toml:2: conformism: '1.5' is not a valid integer value"},
      {"[parameters]\nsecond-order-cost = -1\n",
       "s.toml:2: second-order-cost: Cost for 2nd Order Punishment must be positive!!"},
      {"[parameters]\nvalue = 2.5\ncost = 1e300\n",
       "s.toml:3: cost: '1e+300' does not fit a 32-bit integer"},
      {"[record]\nevery = 0\n", "s.toml:2: record.every: 0 is not in 1 to 10000"},
      {"[record]\ngroups = \"all\"\n",
       "s.toml:2: record.groups: 'all' is none of \"none\", \"end\" or a number of generations"},
      {"[record]\ngroups = 0\n", "s.toml:2: record.groups: 0 is not in 1 to 10000"},
      {"generations = 100\n[record]\nwindow = [50, 150]\n",
       "s.toml:3: record.window: 150 is not in 51 to 100"},
      {"generations = 100\n[record]\nwindow = [50, 50]\n",
       "s.toml:3: record.window: 50 is not in 51 to 100"},
      {"generations = 100\n[record]\nwindow = [50]\n",
       "s.toml:3: record.window: expected [first, end] generations"},
      {"[record]\ncolour = 1\n", "s.toml:2: record.colour: unknown key"},
      {"[parameters]\ncows = { from = 1, to = 2000, step = 0.001 }\n",
       "s.toml:2: cows: the range has too many values"},
      {"[parameters]\ncows = { from = 1, to = 1000, step = 1 }\n"
       "mutation = { from = 0, to = 1, step = 0.001 }\n",
       "s.toml:3: mutation: the sweep has more than 100000 points"},
      {"\nreplicates = 1000\n[parameters]\ncows = { from = 1, to = 20000, step = 1 }\n",
       "s.toml:2: replicates: the sweep has more than 10000000 runs"},
      {"[parameters]\nmigration = [0.1, 0.2, 0.1]\n",
       "s.toml:2: migration: '0.1' is in the list twice"},
      // Values that read as one: the value box takes whole numbers; -0 is 0.
      {"[parameters]\nmigration = [0.1, 0.2]\nvalue = [1, 2, 2.9]\n",
       "s.toml:3: value: '2' and '2.9' make the same point"},
      {"[parameters]\nmigration = [0.0, -0.0]\n",
       "s.toml:2: migration: '0' and '-0' make the same point"},
      {"[parameters]\nmigration = { from = nan, to = 1, step = 0.1 }\n",
       "s.toml:2: migration: a range's numbers must be finite"},
      {"[parameters]\nmigration = { from = 0, to = 1, step = nan }\n",
       "s.toml:2: migration: a range's numbers must be finite"},
      {"[parameters]\nmigration = { min = 0, max = 1 }\n",
       "s.toml:2: migration: { min, max } needs a [design] method other than \"grid\""},
      {"[design]\nmethod = \"halton\"\n",
       "s.toml:2: design.method: 'halton' is none of grid, lhs, sobol or morris"},
      {"[design]\nmethod = \"lhs\"\n[parameters]\nmigration = { min = 0, max = 1 }\n",
       "s.toml:1: design: the design needs 'samples'"},
      {"[design]\nmethod = \"morris\"\nsamples = 4\nlevels = 5\n",
       "s.toml:4: design.levels: the number of levels must be even"},
      {"[design]\nmethod = \"lhs\"\nsamples = 4\n[parameters]\ngame = \"property\"\n",
       "s.toml:4: parameters: the design samples no parameter: give one { min, max }"},
      {"[design]\nmethod = \"lhs\"\nsamples = 4\n[parameters]\nconformism = [1, 2]\n",
       "s.toml:5: conformism: with method = \"lhs\", a parameter is one value or { min, max }"},
      {"[design]\nmethod = \"lhs\"\nsamples = 4\n[parameters]\nmutation = { min = 0.3, max = 0.1 "
       "}\n",
       "s.toml:5: mutation: 'min' must be below 'max'"},
      {"[design]\nmethod = \"lhs\"\nsamples = 4\n[parameters]\nmutation = { min = 0, max = inf }\n",
       "s.toml:5: mutation: 'max' must be a finite number"},
      {"[design]\nmethod = \"lhs\"\nsamples = 4\n[parameters]\n"
       "migration = { min = -1e308, max = 1e308 }\n",
       "s.toml:5: migration: the span from 'min' to 'max' is too wide to sample: it is beyond the "
       "largest number"},
      {"[design]\nmethod = \"lhs\"\nsamples = 4\n[parameters]\ngame = { min = 0, max = 1 }\n",
       "s.toml:5: game: a game cannot be sampled"},
      // Sampled values go through the same checks as typed ones, named by their key's line.
      {"[design]\nmethod = \"lhs\"\nsamples = 8\n[parameters]\nmutation = 0.1\n"
       "conformism = { min = 0, max = 3, integer = true }\n",
       "s.toml:6: conformism: Level of Conformism must be a positive integer!!"},
      {"[design]\nmethod = \"lhs\"\nsamples = 4\nseed-factor = false\n[parameters]\n"
       "mutation = { min = 0, max = 1 }\n",
       "s.toml:4: design.seed-factor: needs method = \"sobol\" or \"morris\""},
      {"[design]\nsamples = 8\n[parameters]\nmutation = [0.1, 0.2]\n",
       "s.toml:2: design.samples: a grid takes no samples: its points are every combination of "
       "the values given"},
      {"[design]\nmethod = \"sobol\"\nsamples = 8\nlevels = 4\n",
       "s.toml:4: design.levels: only method = \"morris\" has levels"},
      {"[design]\nmethod = \"sobol\"\nsamples = 8\nseed-factor = 1\n",
       "s.toml:4: design.seed-factor: expected true or false"},
      {"[design]\nmethod = \"sobol\"\nsamples = 7\n",
       "s.toml:3: design.samples: 7 is too few for a sobol design's estimates: give at least 8"},
      {"[design]\nmethod = \"morris\"\nsamples = 1\n",
       "s.toml:3: design.samples: 1 is too few for a morris design's estimates: give at least 2"},
      {"[design]\nmethod = \"sobol\"\nsamples = 30000\n[parameters]\n"
       "mutation = { min = 0, max = 1 }\nmigration = { min = 0, max = 1 }\n",
       "s.toml:1: design.samples: the design has more than 100000 points"},
  };
  for (const auto& c : cases) {
    try {
      parseSweepFile(c.file, "s.toml");
      // Reached only when the text was accepted. It does not stop the loop, so the remaining cases
      // are still checked.
      ADD_FAILURE() << "accepted: " << c.file;
    } catch (const SweepFileError& error) {
      // The whole message is compared, so a change of wording, limit or order of checks in the
      // parser has to be made in the table above as well.
      EXPECT_EQ(std::string(error.what()), c.message) << c.file;
    }
  }
}

TEST(SweepFileTest, DesignsGiveTheirPointsOnTheParametersRanges) {
  const struct {
    const char* method;
    // For N = 10 samples of k = 2 parameters: a Latin hypercube has N points, a Sobol design N *
    // (k + 3), as its seed column counts as one more factor, and a Morris design N * (k + 1), one
    // start and one step per parameter in each trajectory.
    std::size_t points;
  } cases[] = {{"lhs", 10}, {"sobol", 10 * 5}, {"morris", 10 * 3}};
  for (const auto& c : cases) {
    const SweepPlan plan =
        parseSweepFile(std::string("seed = 3\n[design]\nmethod = \"") + c.method +
                           "\"\nsamples = 10\n[parameters]\n"
                           "migration = { min = 0.0, max = 0.3 }\n"
                           "conformism = { min = 1, max = 5, integer = true }\n"
                           "game = \"property\"\n",
                       "s.toml");
    // ASSERT leaves the test on a wrong count. Past it the plan has at least 10 points, so the set
    // below cannot be empty when its first and last elements are read.
    ASSERT_EQ(plan.points.size(), c.points) << c.method;
    // Sampled parameters count as swept, in file order; game has one fixed value and does not.
    EXPECT_EQ(plan.swept, (std::vector<std::string>{"migration", "conformism"}));
    std::set<double> conformisms;
    for (const SweepPoint& point : plan.points) {
      EXPECT_GE(point.parameters.migrationRate, 0.0);
      EXPECT_LE(point.parameters.migrationRate, 0.3);
      // With integer = true a sampled value must be whole, and a number equals its own floor only
      // then.
      EXPECT_EQ(point.parameters.conformism, std::floor(point.parameters.conformism));
      conformisms.insert(point.parameters.conformism);
      EXPECT_EQ(point.parameters.game, GameMode::Property);
    }
    // A std::set is sorted, so its first element is the smallest value drawn and its last the
    // largest.
    EXPECT_GE(*conformisms.begin(), 1.0) << c.method;
    EXPECT_LE(*conformisms.rbegin(), 5.0) << c.method;
    // Guards against sampling that stays within the bounds but gives the same whole number at each
    // point.
    EXPECT_GT(conformisms.size(), 1u) << c.method;
  }
}

// Every stratum of a Latin hypercube holds one point, and the points repeat from the seed.
TEST(SweepFileTest, ALatinHypercubeHitsEveryStratumOnceAndFollowsTheSeed) {
  // Builds the same file with only the seed changed, so any difference between two plans comes
  // from the seed.
  const auto file = [](int seed) {
    return "seed = " + std::to_string(seed) +
           "\n[design]\nmethod = \"lhs\"\nsamples = 20\n[parameters]\n"
           "mutation = { min = 0.0, max = 1.0 }\n";
  };
  const SweepPlan plan = parseSweepFile(file(5), "s.toml");
  std::vector<int> strata(20, 0);
  for (const SweepPoint& point : plan.points) {
    // The range 0 to 1 is cut into 20 equal strata and the cast drops the fraction: a rate of 0.37
    // gives 7.4 and counts in stratum 7. The index stays within 0 to 19 as long as the rate is
    // below 1.
    ++strata[static_cast<std::size_t>(point.parameters.mutationRate * 20)];
  }
  // Twenty points in twenty strata: a stratum hit twice would leave another empty, and either
  // shows as a count other than 1.
  EXPECT_EQ(strata, std::vector<int>(20, 1));
  // The second parse draws its points afresh, and equal hashes show that it arrived at the same
  // plan.
  EXPECT_EQ(parseSweepFile(file(5), "s.toml").hash(), plan.hash());
  EXPECT_NE(parseSweepFile(file(6), "s.toml").hash(), plan.hash());
}

TEST(SweepFileTest, AFileThatCannotBeReadIsAnError) {
  // A file that cannot be opened raises the same exception type as a faulty text, so a caller can
  // handle both with one catch.
  EXPECT_THROW(readSweepFile("/nonexistent/sweep.toml"), SweepFileError);
}

}  // namespace
}  // namespace quillmere
