// Plot data from a fixture database: heatmap cells, lines with their intervals, series
// means, bands, quantiles and runs, simplex positions, and the requests that are refused.
#include <gtest/gtest.h>

#include <cmath>

#include "SweepFixture.h"
#include "analysis/Intervals.h"
#include "analysis/MetricStatistics.h"
#include "model/CAgent.h"
#include "run/ParameterTable.h"
#include "support/SqliteFile.h"
#include "support/TempFolder.h"
#include "sweep/plan/SweepFile.h"
#include "sweep/report/PlotData.h"
#include "sweep/store/ResultStore.h"
#include "sweep/store/StoreError.h"

namespace quillmere {
namespace {

// "grabber_share_mean, ...": every metric's name, in the table's order.
std::string everyMetricName() {
  // The refusal tests build their expected messages from this list, so a metric added to
  // `kRunMetrics` needs no change there. The separator is chosen while `names` is still empty,
  // which keeps a comma from leading the text.
  std::string names;
  for (const RunMetric& metric : kRunMetrics) {
    names.append(names.empty() ? "" : ", ").append(metric.name);
  }
  return names;
}

// "game, competition, ...": every row's name, in the table's order.
std::string everyParameterName() {
  std::string names;
  for (const Parameter& parameter : kParameters) {
    names.append(names.empty() ? "" : ", ").append(parameter.name);
  }
  return names;
}

// A folder of the test's own for the databases it writes.
class PlotDataFiles : public ::testing::Test {
 protected:
  // This only joins the names; the file comes into being when a test writes to the path.
  std::string pathOf(const std::string& name) const { return (folder.path() / name).string(); }

  const test::TempFolder folder;
};
using PlotDataGames = PlotDataFiles;

// Two migrations, three conformisms and two replicates make 12 runs, of which nine finish.
// Conformism varies fastest among the points: point = 3 * migration index + conformism index, and
// run = 2 * point + replicate. Run 8 is thus point 4 (migration 0.1, conformism 2), replicate 0.
// Tests that need another shape write a new sweep to the same `path`.
class PlotDataTest : public PlotDataFiles {
 protected:
  void SetUp() override {
    // Run 9 (point 4, replicate 1) and run 10 failed, run 11 was never finished: point 5,
    // migration 0.1 with conformism 3, has no finished run.
    testing::writeSweep(path, {{0, 0.1}, {1, 2, 3}, 2, {9, 10}, {11}});
  }

  // `pathOf` reads `folder`, which is ready here because the base class is constructed before this
  // member.
  const std::string path = pathOf("r.sqlite");
};

TEST_F(PlotDataTest, HeatmapCellsHoldTheMeanAndCountOfFinishedRunsPerPoint) {
  const SweepDatabase db(path);
  EXPECT_EQ(db.swept(), (std::vector<std::string>{"migration", "conformism"}));
  // The positional fields are the x parameter, the y parameter, the metric and the list of
  // conditions.
  const HeatmapData data = db.heatmap({"migration", "conformism", "punisher-share-mean", {}});
  EXPECT_EQ(data.xValues, (std::vector<std::string>{"0", "0.1"}));
  EXPECT_EQ(data.yValues, (std::vector<std::string>{"1", "2", "3"}));
  // The fixture gives a run the mean share 0.1 * point + 0.02 * replicate. Point 3, at xi 1 and yi
  // 0, holds 0.30 and 0.32, so its centre is 0.31; point 4 has lost replicate 1 and keeps 0.4. The
  // empty cell has centre 0, so `runs` and not `centre` tells it from a real zero.
  const struct {
    int xi, yi, runs;
    double centre;
  } cells[] = {{0, 0, 2, 0.01}, {0, 1, 2, 0.11}, {0, 2, 2, 0.21},
               {1, 0, 2, 0.31}, {1, 1, 1, 0.4},  {1, 2, 0, 0}};
  for (const auto& c : cells) {
    SCOPED_TRACE(::testing::Message() << "cell " << c.xi << "," << c.yi);
    // The first argument is the panel, which is 0 where no facet is asked for; the other two index
    // `xValues` and `yValues`.
    EXPECT_EQ(data.cell(0, c.xi, c.yi).runs, c.runs);
    EXPECT_NEAR(data.cell(0, c.xi, c.yi).centre, c.centre, 1e-12);
  }
  EXPECT_EQ(heatmapTitle(data),
            "mean Punisher share over the window against migration rate and level of conformism "
            "(beta)");
  // The range of n covers the cells that have runs: the empty cell is reported as crossed and does
  // not make it "0 to 2".
  EXPECT_EQ(heatmapCaption(data), "cells: mean over runs (n = 1 to 2); crossed cells: no runs");
  EXPECT_EQ(data.meaning, "mean Punisher share over the window");
  // A share's scale is fixed at 0 to 1; the payoff's follows its means.
  ASSERT_TRUE(data.range);
  EXPECT_EQ(data.range->low, 0);
  EXPECT_EQ(data.range->high, 1);
  EXPECT_FALSE(db.heatmap({"migration", "conformism", "payoff-mean", {}}).range);
  PlotRequest ranged{"migration", "conformism", "punisher-share-mean", {}};
  // A range in the request takes the place of the metric's own 0 to 1.
  ranged.range = ValueRange{0, 0.5};
  EXPECT_EQ(db.heatmap(ranged).range->high, 0.5);
}

TEST_F(PlotDataTest, HeatmapCellsLeaveOutAndCountRunsWithoutAFiniteValue) {
  // The literal 9e999 is too large for a double, and SQLite stores it as infinity. Run 0 thus has
  // no value and runs 2 and 3, the whole of point 1, have one that is not finite; both sorts must
  // be counted as missing.
  test::executeSql(path,
                   "UPDATE runs SET punisher_share_mean = NULL WHERE run = 0; "
                   "UPDATE runs SET punisher_share_mean = 9e999 WHERE run IN (2, 3)");
  const HeatmapData data =
      SweepDatabase(path).heatmap({"migration", "conformism", "punisher-share-mean", {}});
  // Run 1 is left of point 0, so the centre is its own 0.02 and not 0.01, as it would be if the
  // NULL counted as zero.
  EXPECT_EQ(data.cell(0, 0, 0).runs, 1);
  EXPECT_NEAR(data.cell(0, 0, 0).centre, 0.02, 1e-12);
  EXPECT_EQ(data.cell(0, 0, 0).missing, 1);
  EXPECT_EQ(data.cell(0, 0, 1).runs, 0);
  EXPECT_EQ(data.cell(0, 0, 1).missing, 2);
  EXPECT_EQ(data.cell(0, 1, 2).missing, 0);  // no finished run at all
  // The 3 is the sum over the cells, 1 from point 0 and 2 from point 1. With runs missing a value,
  // a crossed cell may have had runs, hence the wording "no run with a value".
  EXPECT_EQ(heatmapCaption(data),
            "cells: mean over runs (n = 1 to 2); crossed cells: no run with a value; runs without "
            "a value: 3");
}

TEST_F(PlotDataTest, MetricsAndParametersMayBeSpelledAsColumnsOrAsOptions) {
  const SweepDatabase db(path);
  const HeatmapData options = db.heatmap({"migration", "conformism", "sharer-final", {}});
  // The condition names a parameter that is not swept, and 20 is the value it has at all points.
  // It therefore removes nothing, and the two requests must give the same cells.
  const HeatmapData columns =
      db.heatmap({"migration", "conformism", "sharer_final", {"group_size=20"}});
  EXPECT_EQ(columns.meaning, "Sharer share after the last generation");
  EXPECT_EQ(columns.meaning, options.meaning);
  // A name shown is the database's, however it was typed.
  EXPECT_EQ(columns.selection, "group_size=20");
  EXPECT_EQ(db.heatmap({"migration", "conformism", "sharer-final", {"group-size=20"}}).selection,
            "group_size=20");
  EXPECT_EQ(columns.xValues, options.xValues);
  EXPECT_EQ(columns.yValues, options.yValues);
  const std::vector<HeatmapCell>& cells = options.panels.at(0).cells;
  ASSERT_EQ(columns.panels.at(0).cells.size(), cells.size());
  // The centres are compared exactly, since both spellings should lead to the same computation on
  // the same rows.
  for (std::size_t i = 0; i < cells.size(); ++i) {
    EXPECT_EQ(columns.panels[0].cells[i].runs, cells[i].runs) << i;
    EXPECT_EQ(columns.panels[0].cells[i].centre, cells[i].centre) << i;
  }
  // This is point 4, where replicate 0 alone finished. Replicate 0 ends with a Sharer share of 0.3
  // and replicate 1 with 0.2.
  EXPECT_NEAR(options.cell(0, 1, 1).centre, 0.3, 1e-12);
}

TEST_F(PlotDataTest, HeatmapAxesMaySwapAndWhereKeepsOnlyMatchingPoints) {
  const SweepDatabase db(path);
  const HeatmapData swapped = db.heatmap({"conformism", "migration", "sharer-final", {}});
  EXPECT_EQ(swapped.xValues, (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_NEAR(swapped.cell(0, 1, 1).centre, 0.3, 1e-12);  // point 4: only replicate 0 finished
  // Both replicates of point 0 count here: (0.3 + 0.2) / 2 = 0.25.
  EXPECT_NEAR(swapped.cell(0, 0, 0).centre, 0.25, 1e-12);

  const HeatmapData kept =
      db.heatmap({"migration", "conformism", "punisher-share-mean", {"conformism=2"}});
  // Values without a matching point leave the axis, and the indices count what is left: yi 0 below
  // is conformism 2, which was yi 1 on the full axis.
  EXPECT_EQ(kept.yValues, (std::vector<std::string>{"2"}));
  // No crossed cells are mentioned, because the one point without finished runs has conformism 3
  // and was filtered out.
  EXPECT_EQ(heatmapCaption(kept), "conformism=2; cells: mean over runs (n = 1 to 2)");
  EXPECT_NEAR(kept.cell(0, 0, 0).centre, 0.11, 1e-12);

  // A comma within one condition lists alternatives, so points with either value are kept;
  // separate conditions must all hold, as the refusals of migration=0.1 with conformism=3 show.
  const HeatmapData two =
      db.heatmap({"migration", "conformism", "punisher-share-mean", {"conformism=1,3"}});
  EXPECT_EQ(two.yValues, (std::vector<std::string>{"1", "3"}));
  EXPECT_EQ(two.selection, "conformism=1,3");
  // Migration 0.1 with conformism 1 is point 3: the mean of 0.30 and 0.32.
  EXPECT_NEAR(two.cell(0, 1, 0).centre, 0.31, 1e-12);
}

// A cell shows what the statistics of the metric's kind give, as the line and the summary do.
TEST_F(PlotDataTest, HeatmapCellsFollowTheStatisticsOfEveryKindOfMetric) {
  // Two points of four runs: migration 0 holds runs 0 to 3, migration 0.1 runs 4 to 7.
  testing::writeSweep(path, {{0, 0.1}, {1}, 4, {}, {}});
  // The `IN` test yields 1 or 0, so run 0 leads at migration 0 and runs 4 to 6 at migration 0.1.
  // The `CASE` has no `ELSE` and gives NULL to runs 0 and 4 to 7, which are the five runs without
  // a value in the caption expected below.
  test::executeSql(path,
                   "UPDATE runs SET punisher_leads = (run IN (0, 4, 5, 6)); "
                   "UPDATE runs SET punisher_settled = CASE run WHEN 1 THEN 5 WHEN 2 "
                   "THEN 7 WHEN 3 THEN 12 END");
  // Within this test the name hides the store's `Cell`.
  struct Cell {
    int runs;
    double centre;
    int missing;
  };
  const struct {
    const char* metric;
    Cell first, second;  // migration 0 and 0.1
    const char* caption;
    const char* words;  // the title's and the colour bar's
  } cases[] = {
      // A share of runs, not a mean of ones and zeros that happens to equal it.
      {"punisher-leads",
       {4, 0.25, 0},
       {4, 0.75, 0},
       "cells: proportion of runs (n = 4)",
       "share of runs in which Punishers have the highest mean share over the window"},
      {"punisher-share-mean",
       {4, 0.03, 0},
       {4, 0.13, 0},
       "cells: mean over runs (n = 4)",
       "mean Punisher share over the window"},
      {"punisher-top-share",
       {4, 1, 0},
       {4, 1, 0},
       "cells: mean over runs (n = 4)",
       "share of the window's generations Punishers led"},
      // The median of the three runs that settled (5, 7, 12), not their mean 8; no run of
      // migration 0.1 settled.
      {"punisher-settled",
       {3, 7, 1},
       {0, 0, 4},
       "cells: median of the runs that reached it (n = 3); crossed cells: no run with a value; "
       "runs without a value: 5",
       "generation from which Punishers lead to the end"},
  };
  const SweepDatabase db(path);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.metric);
    const HeatmapData data = db.heatmap({"migration", "conformism", c.metric, {}});
    // The pairs tie an x index to its expected cell. The y index stays 0 because the sweep has a
    // single conformism.
    for (const auto& [xi, expected] : {std::pair{0, c.first}, std::pair{1, c.second}}) {
      const HeatmapCell& cell = data.cell(0, xi, 0);
      EXPECT_EQ(cell.runs, expected.runs) << xi;
      EXPECT_NEAR(cell.centre, expected.centre, 1e-12) << xi;
      EXPECT_EQ(cell.missing, expected.missing) << xi;
    }
    EXPECT_EQ(heatmapCaption(data), c.caption);
    EXPECT_EQ(data.meaning, c.words);
  }
  // A generation's scale follows its cells; a share of runs is on 0 to 1.
  EXPECT_FALSE(db.heatmap({"migration", "conformism", "punisher-settled", {}}).range);
  // The range is read without a check: an indicator must have one, as a share of runs lies between
  // 0 and 1.
  EXPECT_EQ(db.heatmap({"migration", "conformism", "punisher-leads", {}}).range->high, 1);
}

TEST_F(PlotDataTest, SeriesGivesMeanAndStudentBandPerGenerationAndPanel) {
  // A series has no axes and no metric to choose, so those three fields stay empty and the
  // conditions alone select the points, one panel for each.
  const SeriesData data = SweepDatabase(path).series({"", "", "", {"migration=0"}});
  ASSERT_EQ(data.panels.size(), 3u);
  const SeriesPanel& first = data.panels[0];
  EXPECT_EQ(first.title, "conformism=1");
  EXPECT_EQ(first.replicates, 2);
  EXPECT_EQ(first.generations, (std::vector<int>{0, 10, 20}));
  // Punisher shares 0.2 + 0.01 i and 0.4 + 0.01 i: sd 0.2 / sqrt 2, half width t(1) 0.1
  // with t(1) = 12.7062047, cut at the share's bounds as every mean's interval.
  const StrategySeries& punisher = first.strategies[Punisher];
  // The mean comes with one band; quantiles, tested further down, come with two.
  ASSERT_EQ(punisher.bands.size(), 1u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(punisher.centre[i], 0.3 + 0.01 * i, 1e-12);
    // The uncut band would reach about 1.27 to either side of 0.3, so it is cut at both ends. The
    // bounds themselves are stored, which is why exact equality holds.
    EXPECT_EQ(punisher.bands[0].low[i], 0);
    EXPECT_EQ(punisher.bands[0].high[i], 1);
    EXPECT_NEAR(first.strategies[Sharer].centre[i], 0.3, 1e-12);
    EXPECT_NEAR(first.strategies[Sharer].bands[0].high[i], 0.3, 1e-12);  // no spread, no band
    EXPECT_NEAR(first.strategies[Grabber].centre[i], 0.4 - 0.01 * i, 1e-12);
  }
  // Single runs are filled in when the request's `show` asks for them, which the default does not.
  EXPECT_TRUE(first.runs.empty());
  // The fixture's runs last 20 generations and average over the second half.
  EXPECT_EQ(data.generations, 20);
  // The window is optional, so it is checked before it is dereferenced.
  ASSERT_TRUE(data.window);
  EXPECT_EQ(data.window->from, 10);
  EXPECT_EQ(data.window->to, 20);
}

TEST_F(PlotDataTest, SeriesOfAPointWithOneFinishedRunHasNoBand) {
  const SeriesData data = SweepDatabase(path).series({"", "", "", {"migration=0.1"}});
  ASSERT_EQ(data.panels.size(), 2u);  // point 5 has no finished run
  EXPECT_EQ(data.panels[1].title, "conformism=2");
  EXPECT_EQ(data.panels[1].replicates, 1);
  const StrategySeries& punisher = data.panels[1].strategies[Punisher];
  // Whole vectors are compared: with one run the band lies on the centre at each generation
  // instead of being absent, and code that draws bands can still index it.
  EXPECT_EQ(punisher.bands[0].low, punisher.centre);
  EXPECT_EQ(punisher.bands[0].high, punisher.centre);
}

TEST_F(PlotDataTest, SimplexGivesEveryFinishedRunsFinalOrWindowMeanShares) {
  const SweepDatabase db(path);
  const SimplexData finals = db.simplex({"", "", "", {}});
  // Twelve runs less the two failed and the one unfinished.
  ASSERT_EQ(finals.positions.size(), 9u);
  EXPECT_FALSE(finals.windowMean);
  // Positions follow the run order, so index 1 is run 1, replicate 1 of point 0, with its final
  // shares.
  EXPECT_DOUBLE_EQ(finals.positions[1].sharer, 0.2);
  EXPECT_DOUBLE_EQ(finals.positions[1].punisher, 0.6);
  // The fifth field asks for the window means. Migration 0.1 has the finished runs 6, 7 and 8;
  // index 2 is run 8, whose mean Punisher share is 0.4.
  const SimplexData means = db.simplex({"", "", "", {"migration=0.1"}, true});
  ASSERT_EQ(means.positions.size(), 3u);
  EXPECT_TRUE(means.windowMean);
  EXPECT_DOUBLE_EQ(means.positions[2].punisher, 0.4);
}

TEST_F(PlotDataTest, BadRequestsAreRefusedWithTheOptionAndTheProblem) {
  const SweepDatabase db(path);
  // The message is returned as text so that acceptance and refusal can be compared alike. An
  // exception other than `RequestError` is not caught here and fails the test.
  const auto refusal = [](auto&& read) -> std::string {
    try {
      read();
    } catch (const RequestError& error) {
      return error.what();
    }
    return "no refusal";
  };
  const PlotRequest good{"migration", "conformism", "punisher-share-mean", {}};
  // A name that no parameter has ("speed") and a known parameter that is not swept ("cows") get
  // different messages. Migration 0.1 and conformism 3 each match points, but the one point with
  // both has no finished run, so the last check on the selection refuses them together. A number
  // must use up the whole text: "0.1x" is not read as 0.1.
  const struct {
    PlotRequest request;
    std::string message;
  } heatmaps[] = {
      {{"speed", "conformism", "punisher-share-mean", {}},
       "--x: unknown parameter 'speed' (one of " + everyParameterName() + ")"},
      {{"migration", "cows", "punisher-share-mean", {}},
       "--y: 'cows' is not swept (swept: migration, conformism)"},
      {{"migration", "migration", "punisher-share-mean", {}}, "--y: the same parameter as --x"},
      {{"migration", "conformism", "happiness", {}},
       "--metric: unknown metric 'happiness' (one of " + everyMetricName() + ")"},
      {{"migration", "conformism", "punisher-share-mean", {"migration=0.3"}},
       "--where: no point has migration=0.3 (the sweep has 0, 0.1)"},
      {{"migration", "conformism", "punisher-share-mean", {"game=property"}},
       "--where: no point has game=property (the sweep has punishment)"},
      {{"migration", "conformism", "punisher-share-mean", {"migration=0.1", "conformism=3"}},
       "--where migration=0.1 conformism=3 selects no runs"},
      {{"migration", "conformism", "punisher-share-mean", {"colour=red"}},
       "--where: unknown parameter 'colour' (one of " + everyParameterName() + ")"},
      {{"migration", "conformism", "punisher-share-mean", {"migration=0.1x"}},
       "--where: migration='0.1x' is not a number"},
  };
  // The request that the cases vary is itself accepted, so each refusal comes from the part that
  // was changed.
  EXPECT_EQ(refusal([&] { db.heatmap(good); }), "no refusal");
  for (const auto& c : heatmaps) EXPECT_EQ(refusal([&] { db.heatmap(c.request); }), c.message);
  EXPECT_EQ(refusal([&] {
              db.series({"", "", "", {"conformism=7"}});
            }),
            "--where: no point has conformism=7 (the sweep has 1, 2, 3)");
  EXPECT_EQ(refusal([&] {
              db.simplex({"", "", "", {"migration=0.1", "conformism=3"}});
            }),
            "--where migration=0.1 conformism=3 selects no runs");
}

// Leaves y and the conditions empty. An empty `colour` gives a single group and an empty `facet` a
// single panel.
PlotRequest lineRequest(std::string x, std::string metric, std::string colour = "",
                        std::string facet = "") {
  PlotRequest request{std::move(x), "", std::move(metric), {}};
  request.colour = std::move(colour);
  request.facet = std::move(facet);
  return request;
}

TEST_F(PlotDataTest, LineGivesTheMeanAndItsStudentIntervalPerValueAndColour) {
  const LineData data =
      SweepDatabase(path).line(lineRequest("migration", "punisher-share-mean", "conformism"));
  EXPECT_EQ(data.colourValues, (std::vector<std::string>{"1", "2", "3"}));
  // Numeric values have an order that colours can follow; with `game`, whose values are words,
  // this flag is false.
  EXPECT_TRUE(data.colourOrdered);
  EXPECT_EQ(data.yTitle, "mean Punisher share over the window");
  EXPECT_EQ(data.xTitle, "migration rate");
  EXPECT_EQ(data.intervalName,
            "95 % confidence intervals of the mean (Student's t, cut at the metric's bounds)");
  ASSERT_TRUE(data.range);  // a share: 0 to 1
  ASSERT_EQ(data.panels.size(), 1u);
  const std::vector<LineGroup>& groups = data.panels[0].groups;
  ASSERT_EQ(groups.size(), 3u);
  // conformism 1: 0.00 and 0.02 at migration 0, 0.30 and 0.32 at 0.1; half width
  // t(1) 0.01 = 0.127062, cut at the share's 0.
  const LineValue& first = groups[0].values[0];
  EXPECT_EQ(first.x, 0);
  EXPECT_EQ(first.runs, 2);
  EXPECT_NEAR(first.centre, 0.01, 1e-12);
  EXPECT_EQ(first.low, 0);
  // The standard deviation of 0 and 0.02 is 0.0141421; divided by sqrt 2 it is 0.01, and times
  // t(1) = 12.7062047 it is 0.127062.
  EXPECT_NEAR(first.high, 0.01 + 0.127062047, 1e-8);
  EXPECT_NEAR(groups[0].values[1].centre, 0.31, 1e-12);
  // The lower end, about 0.183, lies inside the bounds, so this interval is not cut.
  EXPECT_NEAR(groups[0].values[1].low, 0.31 - 0.127062047, 1e-8);
  // The values of single runs are kept when the request sets `runs`, which this one does not.
  EXPECT_TRUE(first.values.empty());
  // conformism 2 at migration 0.1 has one finished run: no interval.
  const LineValue& single = groups[1].values[1];
  EXPECT_EQ(single.runs, 1);
  EXPECT_EQ(single.low, 0.4);
  EXPECT_EQ(single.high, 0.4);
  // conformism 3 at migration 0.1 has none: the line stops at migration 0.
  ASSERT_EQ(groups[2].values.size(), 1u);
  // `colour` is an index into `colourValues`, here that of conformism 3, so a group can be matched
  // to its colour without relying on its own place in the list.
  EXPECT_EQ(groups[2].colour, 2u);
  // The x values that were left out are kept, not just counted, so that the line can be broken
  // where they lie.
  EXPECT_EQ(groups[2].withoutRuns, (std::vector<double>{0.1}));
  for (const LineGroup& group : groups) EXPECT_TRUE(group.withoutValue.empty());
  EXPECT_TRUE(groups[0].withoutRuns.empty());
  EXPECT_EQ(lineCaption(data),
            "points: mean over runs (n = 1 to 2); bars: 95 % confidence intervals of the mean "
            "(Student's t, cut at the metric's bounds); 1 point without runs is left out");
}

// A shard's database holds every point of the sweep, most without runs: the line leaves them
// out and breaks there, as it does where no run has a value.
TEST_F(PlotDataTest, LinePointsWithoutRunsOrValuesAreLeftOutWhereTheyLie) {
  // One replicate: run r is point r.
  testing::writeSweep(path, {{0, 0.1, 0.2, 0.3}, {1}, 1, {}, {1}});
  test::executeSql(path, "UPDATE runs SET punisher_share_mean = NULL WHERE run = 2");
  const LineData data = SweepDatabase(path).line(lineRequest("migration", "punisher-share-mean"));
  ASSERT_EQ(data.panels.size(), 1u);
  ASSERT_EQ(data.panels[0].groups.size(), 1u);
  const LineGroup& line = data.panels[0].groups[0];
  ASSERT_EQ(line.values.size(), 2u);
  EXPECT_EQ(line.values[0].x, 0);
  // The line's second value is the fourth migration: left-out points take no place in `values`, so
  // an index there is not an index into the sweep's values.
  EXPECT_EQ(line.values[1].x, 0.3);
  EXPECT_EQ(line.withoutRuns, (std::vector<double>{0.1}));
  EXPECT_EQ(line.withoutValue, (std::vector<double>{0.2}));
  EXPECT_EQ(lineCaption(data),
            "points: mean over runs (n = 1); bars: 95 % confidence intervals of the mean "
            "(Student's t, cut at the metric's bounds); 1 point without runs is left out; 1 point "
            "without a run with a value is left out");
}

TEST_F(PlotDataTest, ProportionsOfRunsHaveWilsonIntervalsAndRunsMayBeKept) {
  test::executeSql(path, "UPDATE runs SET punisher_leads = 1");
  const SweepDatabase db(path);
  // Punisher finals 0.5 and 0.6: one run of two above 0.55.
  PlotRequest above = lineRequest("migration", "punisher-final", "", "conformism");
  // With a threshold, a run counts as 1 if its value is greater and as 0 otherwise, and the metric
  // is shown as a proportion of runs.
  above.above = 0.55;
  const LineData proportions = db.line(above);
  EXPECT_EQ(proportions.quantity,
            "proportion of runs with Punisher share after the last generation > 0.55");
  EXPECT_EQ(proportions.yTitle, "proportion of runs");
  EXPECT_EQ(proportions.intervalName, "95 % Wilson score intervals");
  ASSERT_EQ(proportions.panels.size(), 3u);
  EXPECT_EQ(proportions.panels[1].title, "conformism=2");
  const LineValue& half = proportions.panels[0].groups[0].values[0];
  // The arguments are the successes and the trials, here one run of two, which gives an interval
  // of about 0.09 to 0.91.
  const Interval wilson = *wilsonInterval({1, 2});
  EXPECT_EQ(half.centre, 0.5);
  EXPECT_DOUBLE_EQ(half.low, wilson.low);
  EXPECT_DOUBLE_EQ(half.high, wilson.high);

  // An indicator is a share of runs whatever its values; each run's value may be kept.
  PlotRequest led = lineRequest("migration", "punisher-leads", "", "conformism");
  led.runs = true;
  const LineData all = db.line(led);
  EXPECT_EQ(all.intervalName, "95 % Wilson score intervals");
  const LineValue& every = all.panels[0].groups[0].values[0];
  EXPECT_EQ(every.centre, 1);
  // Two successes of two give a Wilson interval from about 0.34 up to 1. Student's t would find no
  // spread and draw no width at all.
  EXPECT_DOUBLE_EQ(every.low, wilsonInterval({2, 2})->low);
  EXPECT_EQ(every.high, 1);
  EXPECT_EQ(every.values, (std::vector<double>{1, 1}));
}

// The plot draws what the summary reports for every kind of metric: the rule is chosen by the
// kind alone, not by the values a point happens to have.
TEST_F(PlotDataTest, LineDrawsTheSummarysIntervalForEveryKindOfMetric) {
  // Two points of four runs: migration 0 holds runs 0 to 3.
  testing::writeSweep(path, {{0, 0.1}, {1}, 4, {}, {}});
  test::executeSql(path,
                   "UPDATE runs SET punisher_leads = (run IN (0, 4, 5, 6)); "
                   "UPDATE runs SET punisher_settled = CASE run WHEN 1 THEN 5 WHEN 2 "
                   "THEN 7 WHEN 3 THEN 12 END");
  using Values = std::vector<std::optional<double>>;
  // Each case holds the runs of migration 0 as plain values along with the numbers to be drawn.
  // `runs` counts those with a value, hence 3 for the settled generation. Its quartiles are
  // interpolated between the sorted values 5, 7 and 12: a quarter of the way is midway between 5
  // and 7, which is 6, and three quarters is midway between 7 and 12, which is 9.5.
  const struct {
    const char* metric;
    std::optional<double> above;
    Values values;  // the runs of migration 0, as the summary reads them
    double centre, low, high;
    int runs;
    const char* centreName;
    const char* intervalName;
  } cases[] = {
      // 1 of 4: Wilson's interval, which Student's t would have drawn as 0.25 +- 0.80.
      {"punisher-leads",
       {},
       {1, 0, 0, 0},
       0.25,
       0.04558726080970055,
       0.6993581574175981,
       4,
       "proportion of runs",
       "95 % Wilson score intervals"},
      // A mean: 0.03 +- t(3) 0.0258199 / 2, cut at the share's 0.
      {"punisher-share-mean",
       {},
       {0, 0.02, 0.04, 0.06},
       0.03,
       0,
       0.03 + 0.041085205,
       4,
       "mean over runs",
       "95 % confidence intervals of the mean (Student's t, cut at the metric's bounds)"},
      // A part of a whole whose runs are all 1 is still a mean, not a share of runs.
      {"punisher-top-share",
       {},
       {1, 1, 1, 1},
       1,
       1,
       1,
       4,
       "mean over runs",
       "95 % confidence intervals of the mean (Student's t, cut at the metric's bounds)"},
      {"payoff-sd",
       {},
       {0.1, 0.1, 0.1, 0.1},
       0.1,
       0.1,
       0.1,
       4,
       "mean over runs",
       "95 % confidence intervals of the mean (Student's t, cut at the metric's bounds)"},
      // Three of four runs settled: the median generation between the quartiles.
      {"punisher-settled",
       {},
       {std::nullopt, 5, 7, 12},
       7,
       6,
       9.5,
       3,
       "median of the runs that reached it",
       "quartiles of the runs that reached it"},
      // Above a threshold each run counts as 0 or 1: finals 0.5 to 0.8, two above 0.65.
      {"punisher-final",
       0.65,
       {0, 0, 1, 1},
       0.5,
       0.15003898915214953,
       0.8499610108478505,
       4,
       "proportion of runs",
       "95 % Wilson score intervals"},
  };
  const SweepDatabase db(path);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.metric);
    PlotRequest request = lineRequest("migration", c.metric);
    request.above = c.above;
    const LineData data = db.line(request);
    EXPECT_EQ(data.centreName, c.centreName);
    EXPECT_EQ(data.intervalName, c.intervalName);
    // `at` throws if a panel, group or value is absent, so an empty line fails the case instead of
    // being read past its end.
    const LineValue& drawn = data.panels.at(0).groups.at(0).values.at(0);
    EXPECT_EQ(drawn.x, 0);
    EXPECT_EQ(drawn.runs, c.runs);
    EXPECT_NEAR(drawn.centre, c.centre, 1e-9);
    EXPECT_NEAR(drawn.low, c.low, 1e-9);
    EXPECT_NEAR(drawn.high, c.high, 1e-9);

    const RunMetric& metric = *findMetric(c.metric);
    // A threshold makes any metric an indicator, whatever its own kind, so "punisher-final" is
    // summarised as a proportion here.
    const MetricKind kind = c.above ? MetricKind::Indicator : metric.kind;
    const MetricStatistics summary = metricStatistics(kind, metric.bounds, c.values);
    const Interval interval = *summary.interval;
    // For a generation the bars are the quartiles and not the summary's interval, so those are the
    // fields to compare.
    if (kind == MetricKind::Generation) {
      EXPECT_EQ(drawn.low, *summary.lowerQuartile);
      EXPECT_EQ(drawn.high, *summary.upperQuartile);
    } else {
      // The ends were compared above with fixed numbers to a tolerance. Here they must equal the
      // summary exactly, which holds as long as the plot and the summary use the same statistics.
      EXPECT_EQ(drawn.low, interval.low);
      EXPECT_EQ(drawn.high, interval.high);
    }
  }
  // No run of migration 0.1 settled: the line has nothing to draw there.
  EXPECT_EQ(db.line(lineRequest("migration", "punisher-settled")).panels[0].groups[0].values.size(),
            1u);
}

TEST_F(PlotDataTest, SeriesMayGiveQuantilesOrEveryRunAndEndsWithTheFinalGeneration) {
  // Series recorded at 0 and 10 of 20 generations: the finals stand at generation 19.
  testing::writeSweep(path, {{0}, {1}, 3, {}, {}, 2});
  const SweepDatabase db(path);
  PlotRequest request{"", "", "", {}};
  request.show = SeriesShow::Quantiles;
  const SeriesData quantiles = db.series(request);
  ASSERT_EQ(quantiles.panels.size(), 1u);
  const SeriesPanel& panel = quantiles.panels[0];
  // Generation 19 has no record of its own. It is added from the runs' final shares, so a line
  // ends at the state the runs ended in.
  EXPECT_EQ(panel.generations, (std::vector<int>{0, 10, 19}));
  // Punisher shares at generation 0 of the three runs: 0.2, 0.4, 0.6.
  const StrategySeries& punisher = panel.strategies[Punisher];
  // The wider band comes first, 5 % to 95 %, then the quartiles. Quantiles are interpolated: 5 %
  // of the way through 0.2, 0.4, 0.6 is a tenth of the first step, so 0.2 + 0.1 * 0.2 = 0.22.
  ASSERT_EQ(punisher.bands.size(), 2u);
  EXPECT_NEAR(punisher.centre[0], 0.4, 1e-12);
  EXPECT_NEAR(punisher.bands[0].low[0], 0.22, 1e-12);   // 5 %
  EXPECT_NEAR(punisher.bands[0].high[0], 0.58, 1e-12);  // 95 %
  EXPECT_NEAR(punisher.bands[1].low[0], 0.3, 1e-12);    // 25 %
  EXPECT_NEAR(punisher.bands[1].high[0], 0.5, 1e-12);   // 75 %
  // Finals 0.5, 0.6, 0.7.
  EXPECT_NEAR(punisher.centre[2], 0.6, 1e-12);

  request.show = SeriesShow::Runs;
  const SeriesData runs = db.series(request);
  ASSERT_EQ(runs.panels[0].runs.size(), 3u);
  const SeriesRun& second = runs.panels[0].runs[1];
  EXPECT_EQ(second.generations, (std::vector<int>{0, 10, 19}));
  // Replicate 1 starts at 0.4 and gains 0.01 per record, so its second record is 0.41; the last
  // entry is its final share.
  EXPECT_NEAR(second.shares[Punisher][1], 0.41, 1e-12);
  EXPECT_NEAR(second.shares[Punisher][2], 0.6, 1e-12);
  EXPECT_NEAR(second.shares[Sharer][2], 0.2, 1e-12);
  // When single runs are shown, the centres are left empty, so code that draws them must not index
  // `centre` in this mode.
  EXPECT_TRUE(runs.panels[0].strategies[Punisher].centre.empty());
}

TEST_F(PlotDataFiles, EveryRunAsALineKeepsTheFirstFiftyOfAPanel) {
  const std::string path = pathOf("many_runs.sqlite");
  // Two runs more than the limit, so that the cut can be seen. Each has one record, and its final
  // share gives the line a second point.
  testing::writeSweep(path, {{0}, {1}, kMaxRunLines + 2, {}, {}, 1});
  PlotRequest request{"", "", "", {}};
  request.show = SeriesShow::Runs;
  const SeriesData data = SweepDatabase(path).series(request);
  ASSERT_EQ(data.panels.size(), 1u);
  // The limit applies to the lines kept; the panel still reports all its replicates.
  EXPECT_EQ(data.panels[0].replicates, kMaxRunLines + 2);
  ASSERT_EQ(data.panels[0].runs.size(), static_cast<std::size_t>(kMaxRunLines));
  // Replicate k starts at a Punisher share of 0.2 + 0.2 k and ends at 0.5 + 0.1 k.
  EXPECT_NEAR(data.panels[0].runs.back().shares[Punisher].front(), 0.2 + 0.2 * 49, 1e-9);
  EXPECT_NEAR(data.panels[0].runs.back().shares[Punisher].back(), 0.5 + 0.1 * 49, 1e-9);
  EXPECT_EQ(seriesCaption(data),
            "a thin line per run (the first 50 of a panel with more); shaded: generations 10 "
            "to 19, which the run metrics average over");
}

TEST_F(PlotDataTest, SimplexColoursEachRunByItsPointsValue) {
  // Conformism 3 is left out, which leaves points 0, 1, 3 and 4 with seven finished runs.
  PlotRequest request{"", "", "", {"conformism=1,2"}};
  request.colour = "migration";
  const SimplexData data = SweepDatabase(path).simplex(request);
  EXPECT_EQ(data.colourName, "migration rate");
  EXPECT_EQ(data.colourValues, (std::vector<std::string>{"0", "0.1"}));
  // Runs 0-3 at migration 0, runs 6-8 at 0.1 (run 9 failed).
  EXPECT_EQ(data.colours, (std::vector<std::size_t>{0, 0, 0, 0, 1, 1, 1}));
  EXPECT_EQ(data.positions.size(), 7u);
}

// Both games, in the sweep file's order, with the fixture's runs.
void writeGameSweep(const std::string& path) {
  // Two games, two conformisms and four migrations give 16 points and, with two replicates, 32
  // runs. The order of the parameters in this text sets the order of the points, which the
  // expected values of the next test depend on.
  const SweepPlan plan = parseSweepFile(
      "generations = 20\nreplicates = 2\n[parameters]\ngame = [\"punishment\", \"property\"]\n"
      "conformism = [1, 3]\nmigration = [0, 0.05, 0.1, 0.2]\n",
      "games.toml");
  // The store is local, so it is closed by the time a caller opens the file for reading.
  ResultStore store = ResultStore::openForRun(path, plan);
  for (std::int64_t run = 0; run < plan.runCount(); ++run) {
    store.write(testing::finishedRun(plan, run, 3));
  }
}

TEST_F(PlotDataGames, GamesKeepTheSweepFilesOrderAndUnevenValuesAreMarked) {
  const std::string path = pathOf("games.sqlite");
  writeGameSweep(path);
  const SweepDatabase db(path);
  PlotRequest request{"migration", "conformism", "punisher-share-mean", {}};
  request.facet = "game";
  const HeatmapData data = db.heatmap(request);
  ASSERT_EQ(data.panels.size(), 2u);
  // The file lists punishment first; sorting by name would have put property there.
  EXPECT_EQ(data.panels[0].title, "game=punishment");
  EXPECT_EQ(data.panels[1].title, "game=property");
  // The last step is 0.1 and the others 0.05, so the values are not evenly spaced. Two values, as
  // on the y axis, have a single step and count as even.
  EXPECT_FALSE(data.xEven);  // 0, 0.05, 0.1, 0.2
  EXPECT_TRUE(data.yEven);
  // Points run game, then conformism, then migration: property's first point is 8.
  EXPECT_NEAR(data.cell(1, 0, 0).centre, 0.8 + 0.01, 1e-12);
  // Panel 0, migration index 3, conformism index 1: point 0 * 8 + 1 * 4 + 3 = 7, so the replicates
  // hold 0.70 and 0.72.
  EXPECT_NEAR(data.cell(0, 3, 1).centre, 0.7 + 0.01, 1e-12);

  const LineData line =
      db.line(lineRequest("migration", "punisher-share-mean", "game", "conformism"));
  EXPECT_EQ(line.colourValues, (std::vector<std::string>{"punishment", "property"}));
  EXPECT_FALSE(line.colourOrdered);
  EXPECT_EQ(line.panels.size(), 2u);
  // The second group is property, and its fourth value lies at the largest migration.
  EXPECT_EQ(line.panels[0].groups[1].values[3].x, 0.2);
}

TEST_F(PlotDataGames, LineRequestsThePlotCannotShowAreRefused) {
  const std::string path = pathOf("games_refused.sqlite");
  writeGameSweep(path);
  const SweepDatabase db(path);
  const auto refusal = [&](const PlotRequest& request) -> std::string {
    try {
      db.line(request);
    } catch (const RequestError& error) {
      return error.what();
    }
    return "no refusal";
  };
  // Colour and facet take up the two swept parameters that x leaves over. That makes the request
  // complete, so the refusal can only come from `runs` together with `above`.
  PlotRequest withRuns = lineRequest("migration", "punisher-final", "game", "conformism");
  withRuns.above = 0.5;
  withRuns.runs = true;
  // A swept parameter that is neither shown nor narrowed to one value is refused, since its points
  // would fall on the same x. Several cases break that rule as well as their own: with x "game"
  // and colour "conformism", migration is not shown either, yet the message is about --x. The
  // checks of the options must therefore run before the one for leftover parameters.
  const struct {
    PlotRequest request;
    std::string message;
  } cases[] = {
      {lineRequest("game", "punisher-final", "conformism"),
       "--x: 'game' is not a number; show it with --color or --facet"},
      {lineRequest("migration", "punisher-final", "game"),
       "line: 'conformism' takes 2 values among the selected points; choose one with --where "
       "conformism=VALUE or show it with --color or --facet conformism"},
      {lineRequest("migration", "punisher-final", "migration", "game"),
       "--color: the same parameter as --x"},
      {lineRequest("migration", "punisher-final", "game", "game"),
       "--facet: the same parameter as --color"},
      {lineRequest("migration", "punisher-final", "cows", "game"),
       "--color: 'cows' is not swept (swept: game, conformism, migration)"},
      {withRuns, "--runs: with --above every run counts as 0 or 1; leave one out"},
  };
  for (const auto& c : cases) EXPECT_EQ(refusal(c.request), c.message);
  // The same request without `above` and `runs` goes through.
  EXPECT_EQ(refusal(lineRequest("migration", "punisher-final", "game", "conformism")),
            "no refusal");
}

TEST_F(PlotDataFiles, MoreColoursThanCanBeToldApartAreRefused) {
  const std::string path = pathOf("colours.sqlite");
  // Nine migrations, one more than the eight colours allowed.
  testing::writeSweep(path, {{0, 0.05, 0.1, 0.15, 0.2, 0.25, 0.3, 0.35, 0.4}, {1, 2}, 1, {}, {}});
  const SweepDatabase db(path);
  try {
    db.line(lineRequest("conformism", "punisher-final", "migration"));
    // Reached if `line` returns without throwing; otherwise the test would pass with nothing
    // checked.
    FAIL() << "no refusal";
  } catch (const RequestError& error) {
    EXPECT_STREQ(error.what(),
                 "--color: 'migration' takes 9 values, but at most 8 colours can be told apart; "
                 "choose some with --where migration=V1,V2,...");
  }
  PlotRequest fewer = lineRequest("conformism", "punisher-final", "migration");
  // The limit counts the values left after the conditions, so three of the nine are accepted and
  // the colours list just those.
  fewer.where = {"migration=0,0.2,0.4"};
  EXPECT_EQ(db.line(fewer).colourValues, (std::vector<std::string>{"0", "0.2", "0.4"}));
}

TEST_F(PlotDataFiles, SeriesPastTwentyFivePanelsIsRefusedNamingWhatToNarrow) {
  const std::string path = pathOf("many.sqlite");
  // Ten migrations with three conformisms give 30 points, and a series needs a panel for each.
  testing::writeSweep(
      path, {{0, 0.05, 0.1, 0.15, 0.2, 0.25, 0.3, 0.35, 0.4, 0.45}, {1, 2, 3}, 1, {}, {}});
  const SweepDatabase db(path);
  try {
    db.series({"", "", "", {}});
    FAIL() << "no refusal";
  } catch (const RequestError& error) {
    EXPECT_STREQ(error.what(),
                 "series: 30 points selected, but at most 25 panels are laid out; choose fewer "
                 "with --where (swept: migration, conformism)");
  }
  // Two conformisms with ten migrations are 20 points, which is within the limit of 25.
  EXPECT_EQ(db.series({"", "", "", {"conformism=2,3"}}).panels.size(), 20u);
}

TEST_F(PlotDataFiles, AFileThatIsNoSweepDatabaseOfThisFormatIsRefused) {
  const std::string other = pathOf("other.sqlite");
  // This is a valid SQLite file with a foreign table, so the refusal has to come from a check of
  // what the database is and not from a failure to open it.
  test::executeSql(other, "CREATE TABLE other (x)");
  const std::string older = pathOf("older.sqlite");
  testing::writeSweep(older, {{0}, {1}, 1, {}, {}});
  // The format number is kept in `user_version`. Everything else in the file is as the fixture
  // writes it, so the number alone causes the refusal.
  test::executeSql(older, "PRAGMA user_version = 1");
  const auto refusal = [](const std::string& path) -> std::string {
    try {
      // The constructor does the checking, so a `SweepDatabase` that exists has already passed it.
      SweepDatabase db(path);
    } catch (const StoreError& error) {
      // Checked inside the handler, so it holds for each of the three files: the kind must be
      // `Refused`, whatever the message says.
      EXPECT_EQ(error.kind(), StoreError::Kind::Refused);
      return error.what();
    }
    return "no refusal";
  };
  EXPECT_EQ(refusal(other), other + " is not a Quillmere sweep database");
  EXPECT_EQ(refusal(older),
            older + " is a Quillmere sweep database of format 1; this program reads format 4");
  // Nothing is written to this path, and the message must say so rather than call the file a
  // foreign database.
  const std::string missing = pathOf("missing.sqlite");
  EXPECT_EQ(refusal(missing), missing + " does not exist");
}

}  // namespace
}  // namespace quillmere
