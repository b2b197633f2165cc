// The summary subcommand in process: the statistics that fit each kind of metric, against
// values computed once with scipy; runs without a finite value left out and counted apart;
// --metric and --where.
#include <gtest/gtest.h>

#include <filesystem>

#include "ReportCsv.h"
#include "SweepFixture.h"
#include "support/SqliteFile.h"
#include "support/TempFolder.h"
#include "sweep/commands/SummaryCommand.h"

namespace quillmere {
namespace {

namespace fs = std::filesystem;

using testing::CsvRow;

// Runs the summary subcommand inside the test process on a small sweep database and checks the CSV
// file it writes. A test first has writeSweep fill the database, may then overwrite columns of the
// runs table with SQL so that the right statistics are known beforehand, and after that runs the
// command through summary(). The CSV is read from disk again at each look, so a test sees the rows
// of its latest run. Each test gets its own temporary folder, so no database or CSV passes from
// one to another.
class SummaryCommandTest : public ::testing::Test {
 protected:
  // The summary's status with the arguments after "summary DB --csv FILE".
  int summary(std::vector<std::string> arguments) const {
    // The database and --csv go in front, so a test's list holds the filters alone and can be
    // empty.
    arguments.insert(arguments.begin(), {database, "--csv", csv});
    return testing::runReport(addSummaryCommand, "summary", arguments);
  }

  std::string text() const { return test::readFile(csv); }
  std::vector<CsvRow> rows() const { return testing::csvRows(csv); }

  // Gives the first row of the metric. In a report of several points that is just the first
  // point's row, so callers keep the report to one point.
  CsvRow rowOf(const std::string& metric) const {
    for (const CsvRow& row : rows()) {
      if (row.at("metric") == metric) return row;
    }
    // ADD_FAILURE marks the test failed and carries on. An ASSERT macro would not compile here,
    // since it returns without a value and this method must return a row.
    ADD_FAILURE() << "no row of " << metric;
    return {};
  }

  // Declared first because the two paths below are built from it: members are initialised in this
  // order, and the folder is destroyed last.
  const test::TempFolder folder;
  const std::string database = (folder.path() / "r.sqlite").string();
  const std::string csv = (folder.path() / "summary.csv").string();
};

TEST_F(SummaryCommandTest, RunsWithoutAFiniteValueAreLeftOutOfTheirMetricsRowAndCounted) {
  testing::writeSweep(database, {{0.1}, {2}, 3, {}, {}});
  test::executeSql(database, "UPDATE runs SET payoff_sd = NULL WHERE run = 1");
  // With no value in any run the row must still be written, with n = 0, missing = 3 and its
  // statistics empty.
  test::executeSql(database, "UPDATE runs SET sharer_final = NULL");
  // An infinity, as a value the checks accept can make, is no value either.
  test::executeSql(database, "UPDATE runs SET payoff_mean = -9e999 WHERE run = 2");
  ASSERT_EQ(summary({}), 0);

  const std::string all = text();
  EXPECT_EQ(all.substr(0, all.find('\n')),
            "point,migration,conformism,metric,n,missing,mean,sd,q1,median,q3,count,share,ci_low,"
            "ci_high,cut,warmup_late");
  // Punisher shares 0, 0.02 and 0.04 of replicates 0, 1 and 2.
  EXPECT_NE(all.find("\n0,0.1,2,punisher_share_mean,3,0,0.02,0.02,0.01,0.02,0.03,,,"),
            std::string::npos)
      << all;
  // Runs 0 and 2 both hold 0.1, hence sd 0 and an interval of no width, 0.1 to 0.1.
  EXPECT_NE(all.find("\n0,0.1,2,payoff_sd,2,1,0.1,0,0.1,0.1,0.1,,,0.1,0.1,,0\n"), std::string::npos)
      << all;
  EXPECT_NE(all.find("\n0,0.1,2,payoff_mean,2,1,1,0,1,1,1,,,1,1,,0\n"), std::string::npos) << all;
  EXPECT_NE(all.find("\n0,0.1,2,sharer_final,0,3,,,,,,,,,,,0\n"), std::string::npos) << all;
}

// Ten runs of one point. Intervals from scipy: the t interval of 0.2 with sd 0.4216 is
// [-0.1016, 0.5016] before its cut at 0; Wilson's by binomtest(...).proportion_ci('wilson').
TEST_F(SummaryCommandTest, EachKindOfMetricHasTheStatisticsThatFitIt) {
  testing::writeSweep(database, {{0.1}, {2}, 10, {}, {}});
  // A comparison is 1 or 0 in SQLite, so replicate < 2 puts 1 in two of ten runs: the mean is 0.2
  // and the sd sqrt(1.6 / 9) = 0.4216. The CASE has no ELSE, so replicates 4 to 9 get NULL.
  test::executeSql(
      database,
      "UPDATE runs SET punisher_top_share = replicate < 2, punisher_leads = replicate < 3, "
      "grabber_leads = 1, sharer_leads = 0, punisher_settled = CASE replicate WHEN 0 THEN 10 "
      "WHEN 1 THEN 50 WHEN 2 THEN 30 WHEN 3 THEN 20 END, sharer_settled = NULL");
  ASSERT_EQ(summary({}), 0);

  const struct {
    const char* metric;
    // Compared as text, so an empty string demands an empty cell: the statistic does not suit that
    // kind of metric. For punisher_settled the sorted values 10, 20, 30, 50 put q1 three quarters
    // of the way from 10 to 20, at 17.5, and q3 a quarter of the way from 30 to 50, at 35.
    std::map<std::string, std::string> exact;
    std::map<std::string, double> near;
  } cases[] = {
      {"punisher_top_share",
       {{"n", "10"},
        {"q1", "0"},
        {"median", "0"},
        {"q3", "0"},
        {"count", ""},
        {"share", ""},
        {"ci_low", "0"},
        {"cut", "low"}},
       {{"mean", 0.2}, {"sd", 0.42163702135578396}, {"ci_high", 0.5016209550321322}}},
      {"punisher_share_sd",
       {{"n", "10"},
        {"mean", "0.01"},
        {"sd", "0"},
        {"ci_low", "0.01"},
        {"ci_high", "0.01"},
        {"cut", ""}},
       {}},
      {"punisher_leads",
       {{"n", "10"},
        {"mean", ""},
        {"sd", ""},
        {"median", ""},
        {"count", "3"},
        {"share", "0.3"},
        {"cut", ""}},
       {{"ci_low", 0.10779126740630102}, {"ci_high", 0.6032218525388546}}},
      {"sharer_leads",
       {{"count", "0"}, {"share", "0"}, {"ci_low", "0"}, {"cut", ""}},
       {{"ci_high", 0.27753279986288926}}},
      {"grabber_leads",
       {{"count", "10"}, {"share", "1"}, {"ci_high", "1"}, {"cut", ""}},
       {{"ci_low", 0.7224672001371109}}},
      // Reached by 4 of 10 runs, at 10, 20, 30 and 50; the others did not, and are no missing
      // values.
      {"punisher_settled",
       {{"n", "10"},
        {"missing", "0"},
        {"mean", ""},
        {"sd", ""},
        {"q1", "17.5"},
        {"median", "25"},
        {"q3", "35"},
        {"count", "4"},
        {"share", "0.4"}},
       {{"ci_low", 0.16818032970623614}, {"ci_high", 0.6873262302663417}}},
      {"sharer_settled",
       {{"n", "10"}, {"q1", ""}, {"median", ""}, {"q3", ""}, {"count", "0"}, {"share", "0"}},
       {{"ci_high", 0.27753279986288926}}},
  };
  for (const auto& c : cases) {
    const CsvRow row = rowOf(c.metric);
    for (const auto& [column, value] : c.exact)
      EXPECT_EQ(row.at(column), value) << c.metric << " " << column;
    for (const auto& [column, value] : c.near) {
      EXPECT_NEAR(std::stod(row.at(column)), value, 1e-10) << c.metric << " " << column;
    }
  }
}

// Every interval stays within its metric's bounds, whatever the runs' values.
TEST_F(SummaryCommandTest, NoIntervalLeavesItsMetricsBounds) {
  testing::writeSweep(database, {{0.1}, {2}, 10, {}, {}});
  // One run in ten differs from the rest, which puts the mean near a bound with enough spread to
  // cross it. For punisher_final the mean is 0.1 and the half-width 2.262 * 0.3162 / sqrt(10) =
  // 0.226, so the low end, -0.126, is cut to 0.
  test::executeSql(database,
                   "UPDATE runs SET punisher_final = replicate = 0, "
                   "sharer_final = replicate > 0, payoff_sd = 0.001 * (replicate = 2), "
                   "punisher_majority_groups = 1 - 0.001 * (replicate = 0)");
  ASSERT_EQ(summary({}), 0);
  for (const CsvRow& row : rows()) {
    // Rows without an interval are passed over, since std::stod throws on an empty text.
    if (row.at("ci_low").empty()) continue;
    const RunMetric& metric = *findMetric(row.at("metric"));
    const double low = std::stod(row.at("ci_low"));
    const double high = std::stod(row.at("ci_high"));
    EXPECT_GE(low, metric.bounds.low) << metric.name;
    EXPECT_LE(high, metric.bounds.high) << metric.name;
    EXPECT_LE(low, high) << metric.name;
  }
  EXPECT_EQ(rowOf("punisher_final").at("cut"), "low");
  EXPECT_EQ(rowOf("sharer_final").at("cut"), "high");
  EXPECT_EQ(rowOf("payoff_sd").at("cut"), "low");
  EXPECT_EQ(rowOf("punisher_majority_groups").at("cut"), "high");
}

TEST_F(SummaryCommandTest, MetricAndWhereNarrowItToThePointsAndMetricsAsked) {
  // Conformism changes fastest, so point = 2 * migration index + conformism index: migration 0.2
  // with conformism 2 is 2 * 2 + 1 = 5.
  testing::writeSweep(database, {{0, 0.1, 0.2}, {1, 2}, 2, {}, {}});
  const struct {
    // Commas inside one --where offer alternatives, while repeated --where options must hold
    // together. Values match as numbers (1.0 finds 1, 0.10 finds 0.1), and a parameter the sweep
    // does not vary, such as group_size, can be named too.
    std::vector<std::string> arguments;
    std::vector<std::string> rows;  // point, metric
  } cases[] = {
      {{"--metric", "punisher-share-mean,payoff_sd", "--where", "migration=0,0.2", "--where",
        "conformism=2"},
       {"1 punisher_share_mean", "1 payoff_sd", "5 punisher_share_mean", "5 payoff_sd"}},
      {{"--metric", "payoff_mean", "--where", "conformism=1.0"},
       {"0 payoff_mean", "2 payoff_mean", "4 payoff_mean"}},
      {{"--metric", "sharer_leads", "--where", "migration=0.10"},
       {"2 sharer_leads", "3 sharer_leads"}},
      {{"--metric", "payoff_mean", "--where", "group_size=20", "--where", "migration=0.1"},
       {"2 payoff_mean", "3 payoff_mean"}},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(summary(c.arguments), 0) << c.arguments[1];
    std::vector<std::string> found;
    for (const CsvRow& row : rows()) found.push_back(row.at("point") + " " + row.at("metric"));
    EXPECT_EQ(found, c.rows) << c.arguments[1];
  }
  // Points 1 and 5: replicates 0 and 1 have 0.1 p + 0.02 k.
  ASSERT_EQ(summary({"--metric", "punisher_share_mean", "--where", "migration=0.2", "--where",
                     "conformism=2"}),
            0);
  // Point 5 alone matches: its replicates hold 0.5 and 0.52, whose mean is 0.51.
  EXPECT_EQ(rowOf("punisher_share_mean").at("mean"), "0.51");
}

// The fixture's window starts at generation 10 of 20.
TEST_F(SummaryCommandTest, CountsPerPointTheRunsWhoseWarmUpOutlastsTheWindowsStart) {
  testing::writeSweep(database, {{0, 0.1}, {2}, 3, {}, {}});
  // Point 0: ends with the window's start (in time), after it, never; point 1: early.
  test::executeSql(database,
                   "UPDATE runs SET warmup_end = CASE run WHEN 0 THEN 10 WHEN 1 THEN 15 "
                   "WHEN 2 THEN NULL ELSE 5 END");
  ASSERT_EQ(summary({"--metric", "warmup_end,payoff_mean"}), 0);
  const struct {
    // Index into the CSV's four rows, two metrics for each of two points. Point 0 has the ends 10,
    // 15 and none: count 2, median 12.5 and 2 late, because a warm-up that never ends counts as
    // late. The number belongs to the point, so its payoff_mean row repeats it.
    std::size_t row;
    std::map<std::string, std::string> exact;
  } cases[] = {
      {0,
       {{"point", "0"},
        {"metric", "warmup_end"},
        {"count", "2"},
        {"median", "12.5"},
        {"warmup_late", "2"}}},
      {1, {{"point", "0"}, {"metric", "payoff_mean"}, {"warmup_late", "2"}}},
      {2, {{"point", "1"}, {"metric", "warmup_end"}, {"count", "3"}, {"warmup_late", "0"}}},
  };
  const std::vector<CsvRow> all = rows();
  ASSERT_EQ(all.size(), 4u);
  for (const auto& c : cases) {
    for (const auto& [column, value] : c.exact) {
      EXPECT_EQ(all[c.row].at(column), value) << "row " << c.row << ", " << column;
    }
  }
}

TEST_F(SummaryCommandTest, ABadRequestWritesNothing) {
  testing::writeSweep(database, {{0, 0.1}, {1}, 2, {}, {}});
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {"--metric", "punisher_share"},
           {"--where", "migration=0.3"},
           {"--where", "migration=0,x"},
           {"--where", "speed=1"},
           {"--where", "=1"},
           {"--where", "migration=0", "--where", "migration=0.1"}}) {
    EXPECT_EQ(summary(arguments), 2) << arguments[1];
    // No summary succeeded earlier in this test, so a file here could come only from a refused
    // request.
    EXPECT_FALSE(fs::exists(csv)) << arguments[1];
  }
}

}  // namespace
}  // namespace quillmere
