// Plot data from a fixture database: heatmap cells, series means and bands, simplex
// positions, and the requests that are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "SweepFixture.h"
#include "sweep/report/PlotData.h"
#include "sweep/store/StoreError.h"

namespace quillmere {
namespace {

class PlotDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Run 9 (point 4, replicate 1) and run 10 failed, run 11 was never finished: point 5,
    // migration 0.1 with conformism 3, has no finished run.
    testing::writeSweep(path, {{0, 0.1}, {1, 2, 3}, 2, {9, 10}, {11}});
  }

  // ctest runs the tests side by side, so each has a file of its own.
  const std::string path = ::testing::TempDir() + "plot_data_" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                           ".sqlite";
};

TEST_F(PlotDataTest, HeatmapCellsHoldTheMeanAndCountOfFinishedRunsPerPoint) {
  const SweepDatabase db(path);
  EXPECT_EQ(db.swept(), (std::vector<std::string>{"migration", "conformism"}));
  const HeatmapData data = db.heatmap({"migration", "conformism", "punisher-share-mean", {}});
  EXPECT_EQ(data.xValues, (std::vector<std::string>{"0", "0.1"}));
  EXPECT_EQ(data.yValues, (std::vector<std::string>{"1", "2", "3"}));
  const struct {
    int xi, yi, replicates;
    double mean;
  } cells[] = {{0, 0, 2, 0.01}, {0, 1, 2, 0.11}, {0, 2, 2, 0.21},
               {1, 0, 2, 0.31}, {1, 1, 1, 0.4},  {1, 2, 0, 0}};
  for (const auto& c : cells) {
    SCOPED_TRACE(::testing::Message() << "cell " << c.xi << "," << c.yi);
    EXPECT_EQ(data.cell(c.xi, c.yi).replicates, c.replicates);
    EXPECT_NEAR(data.cell(c.xi, c.yi).mean, c.mean, 1e-12);
  }
  EXPECT_EQ(heatmapTitle(data), "punisher-share-mean, mean over replicates");
  EXPECT_EQ(heatmapCaption(data), "replicates per cell: 1 to 2; crossed cells: no runs");
}

TEST_F(PlotDataTest, MetricsAndParametersMayBeSpelledAsColumnsOrAsOptions) {
  const SweepDatabase db(path);
  const HeatmapData options = db.heatmap({"migration", "conformism", "sharer-final", {}});
  const HeatmapData columns =
      db.heatmap({"migration", "conformism", "sharer_final", {{"group_size", "20"}}});
  EXPECT_EQ(columns.metric, "sharer_final");
  EXPECT_EQ(columns.xValues, options.xValues);
  EXPECT_EQ(columns.yValues, options.yValues);
  ASSERT_EQ(columns.cells.size(), options.cells.size());
  for (std::size_t i = 0; i < options.cells.size(); ++i) {
    EXPECT_EQ(columns.cells[i].replicates, options.cells[i].replicates) << i;
    EXPECT_EQ(columns.cells[i].mean, options.cells[i].mean) << i;
  }
  EXPECT_NEAR(options.cell(1, 1).mean, 0.3, 1e-12);
}

TEST_F(PlotDataTest, HeatmapAxesMaySwapAndWhereKeepsOnlyMatchingPoints) {
  const SweepDatabase db(path);
  const HeatmapData swapped = db.heatmap({"conformism", "migration", "sharer-final", {}});
  EXPECT_EQ(swapped.xValues, (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_NEAR(swapped.cell(1, 1).mean, 0.3, 1e-12);  // point 4: only replicate 0 finished
  EXPECT_NEAR(swapped.cell(0, 0).mean, 0.25, 1e-12);

  const HeatmapData kept =
      db.heatmap({"migration", "conformism", "punisher-share-mean", {{"conformism", "2"}}});
  EXPECT_EQ(kept.yValues, (std::vector<std::string>{"2"}));
  EXPECT_EQ(heatmapCaption(kept), "conformism=2; replicates per cell: 1 to 2");
  EXPECT_NEAR(kept.cell(0, 0).mean, 0.11, 1e-12);
}

TEST_F(PlotDataTest, SeriesGivesMeanAndStudentBandPerGenerationAndPanel) {
  const SeriesData data = SweepDatabase(path).series({"", "", "", {{"migration", "0"}}});
  ASSERT_EQ(data.panels.size(), 3u);
  const SeriesPanel& first = data.panels[0];
  EXPECT_EQ(first.title, "conformism=1");
  EXPECT_EQ(first.replicates, 2);
  EXPECT_EQ(first.generations, (std::vector<int>{0, 10, 20}));
  // Punisher shares 0.2 + 0.01 i and 0.4 + 0.01 i: sd 0.2 / sqrt 2, half width t(1) 0.1
  // with t(1) = 12.7062047.
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(first.punisher.mean[i], 0.3 + 0.01 * i, 1e-12);
    EXPECT_NEAR(first.punisher.low[i], 0.3 + 0.01 * i - 1.27062047, 1e-8);
    EXPECT_NEAR(first.punisher.high[i], 0.3 + 0.01 * i + 1.27062047, 1e-8);
    EXPECT_NEAR(first.sharer.mean[i], 0.3, 1e-12);
    EXPECT_NEAR(first.sharer.high[i], 0.3, 1e-12);  // no spread, no band
    EXPECT_NEAR(first.grabber.mean[i], 0.4 - 0.01 * i, 1e-12);
  }
}

TEST_F(PlotDataTest, SeriesOfAPointWithOneFinishedRunHasNoBand) {
  const SeriesData data = SweepDatabase(path).series({"", "", "", {{"migration", "0.1"}}});
  ASSERT_EQ(data.panels.size(), 2u);  // point 5 has no finished run
  EXPECT_EQ(data.panels[1].title, "conformism=2");
  EXPECT_EQ(data.panels[1].replicates, 1);
  EXPECT_EQ(data.panels[1].punisher.low, data.panels[1].punisher.mean);
  EXPECT_EQ(data.panels[1].punisher.high, data.panels[1].punisher.mean);
}

TEST_F(PlotDataTest, SimplexGivesEveryFinishedRunsFinalOrWindowMeanShares) {
  const SweepDatabase db(path);
  const SimplexData finals = db.simplex({"", "", "", {}});
  ASSERT_EQ(finals.positions.size(), 9u);
  EXPECT_FALSE(finals.windowMean);
  EXPECT_DOUBLE_EQ(finals.positions[1].sharer, 0.2);
  EXPECT_DOUBLE_EQ(finals.positions[1].punisher, 0.6);
  const SimplexData means = db.simplex({"", "", "", {{"migration", "0.1"}}, true});
  ASSERT_EQ(means.positions.size(), 3u);
  EXPECT_TRUE(means.windowMean);
  EXPECT_DOUBLE_EQ(means.positions[2].punisher, 0.4);
}

TEST_F(PlotDataTest, BadRequestsAreRefusedWithTheOptionAndTheProblem) {
  const SweepDatabase db(path);
  const auto refusal = [](auto&& read) -> std::string {
    try {
      read();
    } catch (const PlotRequestError& error) {
      return error.what();
    }
    return "no refusal";
  };
  const PlotRequest good{"migration", "conformism", "punisher-share-mean", {}};
  const struct {
    PlotRequest request;
    std::string message;
  } heatmaps[] = {
      {{"speed", "conformism", "punisher-share-mean", {}},
       "--x: unknown parameter 'speed' (one of game, competition, groups, group-size, migration, "
       "mutation, value, cost, base-line, cows, dead-weight-loss, ambiguity, win-constant, games, "
       "second-order-cost, conformism, rounds)"},
      {{"migration", "cows", "punisher-share-mean", {}},
       "--y: 'cows' is not swept (swept: migration, conformism)"},
      {{"migration", "migration", "punisher-share-mean", {}}, "--y: the same parameter as --x"},
      {{"migration", "conformism", "happiness", {}},
       "--metric: unknown metric 'happiness' (one of grabber_share_mean, grabber_share_sd, "
       "sharer_share_mean, sharer_share_sd, punisher_share_mean, punisher_share_sd, payoff_mean, "
       "payoff_sd, grabber_top_share, sharer_top_share, punisher_top_share, grabber_final, "
       "sharer_final, punisher_final, grabber_leads, sharer_leads, punisher_leads, "
       "grabber_settled, sharer_settled, punisher_settled, grabber_first_majority, "
       "sharer_first_majority, punisher_first_majority, grabber_group_sd, sharer_group_sd, "
       "punisher_group_sd, grabber_majority_groups, sharer_majority_groups, "
       "punisher_majority_groups)"},
      {{"migration", "conformism", "punisher-share-mean", {{"migration", "0.3"}}},
       "--where migration=0.3 selects no runs"},
      {{"migration", "conformism", "punisher-share-mean", {{"game", "property"}}},
       "--where game=property selects no runs"},
      {{"migration",
        "conformism",
        "punisher-share-mean",
        {{"migration", "0.1"}, {"conformism", "3"}}},
       "--where migration=0.1 conformism=3 selects no runs"},
      {{"migration", "conformism", "punisher-share-mean", {{"colour", "red"}}},
       "--where: unknown parameter 'colour' (one of game, competition, groups, group-size, "
       "migration, mutation, value, cost, base-line, cows, dead-weight-loss, ambiguity, "
       "win-constant, games, second-order-cost, conformism, rounds)"},
      {{"migration", "conformism", "punisher-share-mean", {{"migration", "0.1x"}}},
       "--where: migration='0.1x' is not a number"},
  };
  EXPECT_EQ(refusal([&] { db.heatmap(good); }), "no refusal");
  for (const auto& c : heatmaps) EXPECT_EQ(refusal([&] { db.heatmap(c.request); }), c.message);
  EXPECT_EQ(refusal([&] {
              db.series({"", "", "", {{"conformism", "7"}}});
            }),
            "--where conformism=7 selects no runs");
  EXPECT_EQ(refusal([&] {
              db.simplex({"", "", "", {{"migration", "0.1"}, {"conformism", "3"}}});
            }),
            "--where migration=0.1 conformism=3 selects no runs");
}

TEST(PlotDataFiles, SeriesPastTwelvePanelsIsRefusedNamingWhatToNarrow) {
  const std::string path = ::testing::TempDir() + "plot_data_many.sqlite";
  testing::writeSweep(path, {{0, 0.05, 0.1, 0.2, 0.3}, {1, 2, 3}, 1, {}, {}});
  const SweepDatabase db(path);
  try {
    db.series({"", "", "", {}});
    FAIL() << "no refusal";
  } catch (const PlotRequestError& error) {
    EXPECT_STREQ(error.what(),
                 "series: 15 points selected, but at most 12 panels are readable; choose fewer "
                 "with --where (swept: migration, conformism)");
  }
  EXPECT_EQ(db.series({"", "", "", {{"conformism", "2"}}}).panels.size(), 5u);
}

TEST(PlotDataFiles, AFileThatIsNoSweepDatabaseOfThisFormatIsRefused) {
  const std::string other = ::testing::TempDir() + "plot_data_other.sqlite";
  std::remove(other.c_str());
  testing::changeDatabase(other, "CREATE TABLE other (x)");
  const std::string older = ::testing::TempDir() + "plot_data_older.sqlite";
  testing::writeSweep(older, {{0}, {1}, 1, {}, {}});
  testing::changeDatabase(older, "PRAGMA user_version = 1");
  const auto refusal = [](const std::string& path) -> std::string {
    try {
      SweepDatabase db(path);
    } catch (const StoreError& error) {
      EXPECT_EQ(error.kind(), StoreError::Kind::Refused);
      return error.what();
    }
    return "no refusal";
  };
  EXPECT_EQ(refusal(other), other + " is not a Quillmere sweep database");
  EXPECT_EQ(refusal(older),
            older + " is a Quillmere sweep database of format 1; this program reads format 3");
  EXPECT_EQ(refusal("/no/such/sweep.sqlite"), "/no/such/sweep.sqlite does not exist");
}

}  // namespace
}  // namespace quillmere
