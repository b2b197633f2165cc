// Edited sweep files against the sweep a database holds: what may grow, every edit that
// would change a done run, refused with what changed, and a grown database the same in every
// table as the edited sweep written whole.
#include <gtest/gtest.h>

#include "SweepContent.h"
#include "SweepFixture.h"
#include "support/TempFolder.h"
#include "sweep/plan/SweepFile.h"
#include "sweep/plan/SweepGrowth.h"
#include "sweep/store/ResultStore.h"

namespace quillmere {
namespace {

constexpr const char* kHeld =
    "generations = 100\nreplicates = 2\nseed = 4\n[parameters]\nmigration = [0.0, 0.2]\n"
    "conformism = [1, 3]\nmutation = 0.1\n[record]\nevery = 10\nwindow = [50, 100]\n";

SweepPlan planOf(const std::string& text) { return parseSweepFile(text, "s.toml"); }

std::string with(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

std::string design(const char* method, int samples) {
  return std::string("generations = 50\n[design]\nmethod = \"") + method +
         "\"\nsamples = " + std::to_string(samples) +
         "\n[parameters]\nmigration = { min = 0.0, max = 0.3 }\n"
         "mutation = { min = 0.05, max = 0.3 }\n";
}

// A done run with the rows its sweep records, every number following from its seed, as a
// simulation's follow from its parameters and seed: a growth keeps both, and so the numbers.
RunResult resultOf(const SweepPlan& plan, std::int64_t run) {
  RunResult result;
  testing::place(result, plan, run);
  const RunParameters& point = plan.points[static_cast<std::size_t>(result.point)].parameters;
  const double mark = result.seed;
  result.metrics.fill(mark);
  for (std::int32_t g = 0; g < point.roundCount; ++g) {
    if (plan.record.seriesDue(g)) result.series.push_back({g, 0.2, 0.3, 0.5, mark + g});
    if (!plan.record.groupsDue(g, point.roundCount - 1)) continue;
    for (std::int32_t i = 0; i < point.nGroups; ++i) {
      result.groups.push_back({g, i, 0.2, 0.3, 0.5, mark + i});
    }
  }
  return result;
}

// Opens the database for the plan, growing it if it holds less, and writes the runs to do.
void runSweep(const std::filesystem::path& database, const SweepPlan& plan) {
  ResultStore store = ResultStore::openForRun(database.string(), plan);
  for (const std::int64_t run : store.runsToDo(plan.runCount())) store.write(resultOf(plan, run));
}

TEST(SweepGrowthTest, MoreReplicatesAndValuesKeepEveryPointUnderItsValues) {
  const SweepPlan held = planOf(kHeld);
  const struct {
    std::string edited;
    std::vector<std::int32_t> points;
  } cases[] = {
      {kHeld, {0, 1, 2, 3}},
      {with(kHeld, "replicates = 2", "replicates = 8"), {0, 1, 2, 3}},
      // migration 0, 0.1, 0.2 by conformism 1, 3: the old points move to 0, 1, 4, 5.
      {with(kHeld, "[0.0, 0.2]", "[0.0, 0.1, 0.2]"), {0, 1, 4, 5}},
      {with(kHeld, "[1, 3]", "[1, 2, 3]"), {0, 2, 3, 5}},
      // The order of the values is the file's; the points follow their values.
      {with(kHeld, "[0.0, 0.2]", "[0.2, 0.0]"), {2, 3, 0, 1}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(grownPoints(held, planOf(c.edited)), c.points) << c.edited;
  }
}

TEST(SweepGrowthTest, EditsThatWouldChangeADoneRunAreRefusedNamingTheChange) {
  const SweepPlan held = planOf(kHeld);
  const struct {
    std::string edited;
    std::string message;
  } cases[] = {
      {with(kHeld, "generations = 100", "generations = 120"),
       "generations changed from 100 to 120"},
      {with(kHeld, "seed = 4", "seed = 5"), "seed changed from 4 to 5"},
      {with(kHeld, "every = 10", "every = 5"), "record.every changed from 10 to 5"},
      {with(kHeld, "window = [50, 100]", "window = [40, 100]"),
       "the start of record.window changed from 50 to 40"},
      {with(kHeld, "seed = 4\n", "seed = 4\ncommon-random-numbers = true\n"),
       "common-random-numbers changed from false to true"},
      // Settings in the file's words.
      {with(kHeld, "every = 10\n", "every = 10\ngroups = 5\n"),
       "record.groups changed from \"end\" to 5"},
      {with(kHeld, "every = 10\n", "every = 10\ngroups = \"none\"\n"),
       "record.groups changed from \"end\" to \"none\""},
      {with(kHeld, "replicates = 2", "replicates = 1"),
       "replicates fell from 2 to 1; done runs would be lost"},
      {with(kHeld, "mutation = 0.1", "mutation = 0.15"), "mutation changed from 0.1 to 0.15"},
      {with(kHeld, "mutation = 0.1\n", ""), "mutation changed from 0.1 to 0.2"},
      {with(kHeld, "[0.0, 0.2]", "[0.0, 0.3]"),
       "the point migration=0.2, conformism=1 is not in the edited file; values may be added, "
       "not removed"},
  };
  for (const auto& c : cases) {
    try {
      grownPoints(held, planOf(c.edited));
      ADD_FAILURE() << "accepted: " << c.edited;
    } catch (const SweepGrowthError& error) {
      EXPECT_EQ(std::string(error.what()), c.message) << c.edited;
    }
  }
}

// Growing value = 2 into [2, 2.9] would run the point twice: the edited file is refused.
TEST(SweepGrowthTest, AValueThatReadsAsOneAlreadyThereIsRefused) {
  const SweepPlan held = planOf(with(kHeld, "mutation = 0.1", "mutation = 0.1\nvalue = 2"));
  EXPECT_NO_THROW(
      grownPoints(held, planOf(with(kHeld, "mutation = 0.1", "mutation = 0.1\nvalue = [2, 3]"))));
  try {
    planOf(with(kHeld, "mutation = 0.1", "mutation = 0.1\nvalue = [2, 2.9]"));
    ADD_FAILURE() << "accepted";
  } catch (const SweepFileError& error) {
    EXPECT_EQ(std::string(error.what()), "s.toml:8: value: '2' and '2.9' make the same point");
  }
}

TEST(SweepGrowthTest, DesignsGrowByMoreSamplesExceptALatinHypercube) {
  for (const char* method : {"sobol", "morris"}) {
    const std::vector<std::int32_t> points =
        grownPoints(planOf(design(method, 8)), planOf(design(method, 10)));
    ASSERT_FALSE(points.empty()) << method;
    for (std::size_t p = 0; p < points.size(); ++p) {
      EXPECT_EQ(points[p], static_cast<std::int32_t>(p)) << method;
    }
  }
  EXPECT_THROW(grownPoints(planOf(design("lhs", 4)), planOf(design("lhs", 6))), SweepGrowthError);
  EXPECT_THROW(grownPoints(planOf(design("sobol", 8)), planOf(design("morris", 8))),
               SweepGrowthError);
  try {
    grownPoints(planOf(design("morris", 4)),
                planOf(with(design("morris", 6), "samples", "seed-factor = false\nsamples")));
    ADD_FAILURE() << "accepted another seed column";
  } catch (const SweepGrowthError& error) {
    EXPECT_EQ(std::string(error.what()), "design.seed-factor changed from 1 to 0");
  }
}

// A design repeats values (an integer parameter, the seed block's copy of A): a point is
// matched with the one that has its seed too, never with a copy that runs another seed.
TEST(SweepGrowthTest, RepeatedValuesOfADesignKeepTheirOwnSeeds) {
  const auto design = [](int samples) {
    return "generations = 50\n[design]\nmethod = \"sobol\"\nsamples = " + std::to_string(samples) +
           "\n[parameters]\nconformism = { min = 1, max = 2, integer = true }\n";
  };
  const SweepPlan held = planOf(design(8));
  const SweepPlan edited = planOf(design(16));
  const std::vector<std::int32_t> points = grownPoints(held, edited);
  ASSERT_EQ(points.size(), held.points.size());
  for (std::size_t p = 0; p < points.size(); ++p) {
    EXPECT_EQ(points[p], static_cast<std::int32_t>(p));
    EXPECT_EQ(held.seed(static_cast<std::int64_t>(p)), edited.seed(points[p]));
  }
}

// The done runs move to their points' new numbers with their series and groups; the points,
// the runs and the sweep's description are those of the edited file.
TEST(SweepGrowthTest, AGrownDatabaseHoldsInEveryTableWhatTheEditedSweepWrittenWholeHolds) {
  const test::TempFolder folder;
  const struct {
    std::string held, edited;
  } cases[] = {
      {kHeld,
       with(with(kHeld, "replicates = 2", "replicates = 3"), "[0.0, 0.2]", "[0.0, 0.1, 0.2]")},
      {kHeld, with(kHeld, "[1, 3]", "[3, 2, 1]")},
      {design("sobol", 8), design("sobol", 10)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edited);
    folder.clear();
    const SweepPlan edited = planOf(c.edited);
    runSweep(folder.path() / "grown.sqlite", planOf(c.held));
    runSweep(folder.path() / "grown.sqlite", edited);
    runSweep(folder.path() / "whole.sqlite", edited);
    EXPECT_EQ(testing::sweepContent(folder.path() / "grown.sqlite"),
              testing::sweepContent(folder.path() / "whole.sqlite"));
  }
}

}  // namespace
}  // namespace quillmere
