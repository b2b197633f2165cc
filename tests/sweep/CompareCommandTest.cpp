// The compare subcommand in process: which points are compared with which, and the numbers of
// Welch's t, the paired t, Newcombe's interval and Fisher's exact p against values computed
// once with scipy (ttest_ind(equal_var=False), ttest_rel, t.ppf,
// binomtest(...).proportion_ci('wilson'), fisher_exact).
#include <gtest/gtest.h>

#include <filesystem>

#include "ReportCsv.h"
#include "SweepFixture.h"
#include "support/SqliteFile.h"
#include "support/TempFolder.h"
#include "sweep/commands/CompareCommand.h"

namespace quillmere {
namespace {

namespace fs = std::filesystem;
using testing::CsvRow;

// Points: migration 0, 0.1, 0.2 (outermost) with conformism 1 and 2, five replicates each;
// run = point * 5 + replicate. Point 2 (migration 0.1, conformism 1) against point 0:
//   punisher_share_mean  x = 0.31 0.42 0.28 0.55 0.47   y = 0.22 0.35 0.30 0.41 0.26
//   punisher_leads       4 of 5                         1 of 5
//   punisher_settled     reached in 3 of 5              in 1 of 5
class CompareCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Three migrations by two conformisms make six points, with five replicates 30 runs: runs 0 to
    // 4 are point 0 and runs 10 to 14 point 2.
    testing::writeSweep(database, {{0, 0.1, 0.2}, {1, 2}, 5, {}, {}});
    // The three metrics are set differently. The share keeps its old value outside the ten runs
    // named; `punisher_leads` becomes 0 or 1 in every run; `punisher_settled` has no ELSE, so runs
    // not listed get NULL, which stands for never reached. Run 10 gets 110 and run 3 gets 103.
    test::executeSql(
        database,
        "UPDATE runs SET punisher_share_mean = CASE run WHEN 10 THEN 0.31 WHEN 11 THEN 0.42 "
        "WHEN 12 THEN 0.28 WHEN 13 THEN 0.55 WHEN 14 THEN 0.47 WHEN 0 THEN 0.22 WHEN 1 THEN 0.35 "
        "WHEN 2 THEN 0.30 WHEN 3 THEN 0.41 WHEN 4 THEN 0.26 ELSE punisher_share_mean END, "
        "punisher_leads = run IN (10, 11, 13, 14, 1), "
        "punisher_settled = CASE WHEN run IN (10, 12, 14, 3) THEN 100 + run END");
  }

  int compare(std::vector<std::string> arguments) const {
    // Puts the database and the CSV path ahead of a test's own arguments. Each call names the same
    // CSV file, so a test reads the rows of one comparison before it starts the next.
    arguments.insert(arguments.begin(), {database, "--csv", csv});
    return testing::runReport(addCompareCommand, "compare", arguments);
  }

  // The row of point 2 against point 0.
  CsvRow rowOf(const std::string& metric) const {
    // Fits comparisons by migration only: there a metric has a single row with conformism 1 and
    // migration 0.1. A missing row is reported as a failure, and the caller gets an empty row.
    for (const CsvRow& row : testing::csvRows(csv)) {
      if (row.at("metric") == metric && row.at("conformism") == "1" &&
          row.at("migration") == "0.1") {
        return row;
      }
    }
    ADD_FAILURE() << "no row of " << metric;
    return {};
  }

  // `exact` holds cells compared as text, such as counts, test names and cells that must be empty;
  // `near` holds computed numbers.
  struct Expected {
    const char* metric;
    std::map<std::string, std::string> exact;
    std::map<std::string, double> near;
  };

  void expectRows(const std::vector<Expected>& cases) const {
    for (const Expected& c : cases) {
      const CsvRow row = rowOf(c.metric);
      for (const auto& [column, value] : c.exact) {
        EXPECT_EQ(row.at(column), value) << c.metric << " " << column;
      }
      for (const auto& [column, value] : c.near) {
        // An empty cell makes `std::stod` throw, which is why columns expected to be blank belong
        // in `exact`.
        EXPECT_NEAR(std::stod(row.at(column)), value, 1e-10) << c.metric << " " << column;
      }
    }
  }

  // Comes before the two paths, which are built from it in this order.
  const test::TempFolder folder;
  const std::string database = (folder.path() / "r.sqlite").string();
  const std::string csv = (folder.path() / "compare.csv").string();
};

TEST_F(CompareCommandTest, EachValueIsComparedWithTheFirstAmongPointsDifferingInItAlone) {
  // The hyphen is deliberate: the next request in this test spells the metric payoff_mean, and
  // both must work. Each of two conformisms gives two rows against migration 0, four in all; 0.1
  // and 0.2 are not compared with each other.
  ASSERT_EQ(compare({"--metric", "payoff-mean", "--by", "migration"}), 0);
  std::vector<std::string> found;
  for (const CsvRow& row : testing::csvRows(csv)) {
    found.push_back(row.at("conformism") + " " + row.at("migration") + " vs " +
                    row.at("migration_ref"));
  }
  EXPECT_EQ(found,
            (std::vector<std::string>{"1 0.1 vs 0", "1 0.2 vs 0", "2 0.1 vs 0", "2 0.2 vs 0"}));
  // The compared parameter comes last among the parameters, with its reference value beside it.
  EXPECT_EQ(test::readFile(csv).substr(0, test::readFile(csv).find('\n')),
            "conformism,migration,migration_ref,metric,test,n,n_ref,estimate,estimate_ref,"
            "difference,ci_low,ci_high,t,df,p");

  // The filter names 0.2 before 0.1, but the rows come back with 0.1 first, so the request's order
  // does not set theirs. Migration 0 has no row.
  ASSERT_EQ(
      compare({"--metric", "payoff_mean", "--by", "conformism", "--where", "migration=0.2,0.1"}),
      0);
  found.clear();
  for (const CsvRow& row : testing::csvRows(csv)) {
    found.push_back(row.at("migration") + " " + row.at("conformism") + " vs " +
                    row.at("conformism_ref"));
  }
  EXPECT_EQ(found, (std::vector<std::string>{"0.1 2 vs 1", "0.2 2 vs 1"}));
}

TEST_F(CompareCommandTest, IndependentSeedsGiveWelchsTestAndSharesNewcombesInterval) {
  ASSERT_EQ(compare({"--metric", "punisher_share_mean,punisher_leads,punisher_settled", "--by",
                     "migration"}),
            0);
  // The share's estimates are plain means: 2.03 / 5 = 0.406 against 1.54 / 5 = 0.308. The other
  // two are shares of runs, 4 of 5 against 1 of 5 and 3 of 5 against 1 of 5; a run that never
  // settled counts in n, so the estimate is 0.6. These have no t and no df, so those cells stay
  // empty.
  expectRows({
      {"punisher_share_mean",
       {{"test", "welch"}, {"n", "5"}, {"n_ref", "5"}},
       {{"estimate", 0.406},
        {"estimate_ref", 0.308},
        {"difference", 0.098},
        {"ci_low", -0.044397453124564584},
        {"ci_high", 0.24039745312456476},
        {"t", 1.6288151135206088},
        {"df", 6.969469083498114},
        {"p", 0.14756341758522776}}},
      {"punisher_leads",
       {{"test", "newcombe-fisher"},
        {"n", "5"},
        {"n_ref", "5"},
        {"estimate", "0.8"},
        {"estimate_ref", "0.2"},
        {"t", ""},
        {"df", ""}},
       {{"difference", 0.6},
        {"ci_low", -0.00028468334755382685},
        {"ci_high", 0.83161408676176},
        {"p", 0.2063492063492064}}},  // scipy.stats.fisher_exact, 4 of 5 against 1 of 5
      {"punisher_settled",
       {{"test", "newcombe-fisher"}, {"estimate", "0.6"}, {"estimate_ref", "0.2"}},
       {{"difference", 0.4},
        {"ci_low", -0.16261479448193833},
        {"ci_high", 0.7264361648748667},
        {"p", 0.5238095238095238}}},
  });
}

// Replicate r of every point with the same seed, as common random numbers give.
TEST_F(CompareCommandTest, SharedSeedsPairTheReplicates) {
  // Nothing but the seeds changes, so any other result than in the test above comes from the
  // pairing.
  test::executeSql(database, "UPDATE runs SET seed = 1000 + replicate");
  ASSERT_EQ(compare({"--metric", "punisher_share_mean,punisher_leads", "--by", "migration"}), 0);
  // The pairs differ by 0.09, 0.07, -0.02, 0.14 and 0.21, whose mean is again 0.098. They vary
  // less than the groups do, so p falls from 0.148 to 0.062, with 5 - 1 = 4 degrees of freedom.
  // `punisher_leads` is a yes or no per run and keeps its test and its interval.
  expectRows({
      {"punisher_share_mean",
       {{"test", "paired"}, {"n", "5"}, {"n_ref", "5"}, {"df", "4"}},
       {{"difference", 0.098},
        {"ci_low", -0.00786960542027669},
        {"ci_high", 0.2038696054202767},
        {"t", 2.570063610129144},
        {"p", 0.0619746154031239}}},
      {"punisher_leads", {{"test", "newcombe-fisher"}}, {{"ci_low", -0.00028468334755382685}}},
  });
  // A replicate missing at one point leaves its pair out.
  test::executeSql(database, "UPDATE runs SET status = 'failed' WHERE run = 13");
  // Run 13 is replicate 3 of point 2. Its partner, run 3 with 0.41, must go as well: both counts
  // become 4, df becomes 3, and neither mean below contains the dropped pair.
  ASSERT_EQ(compare({"--metric", "punisher_share_mean", "--by", "migration"}), 0);
  expectRows({{"punisher_share_mean",
               {{"test", "paired"}, {"n", "4"}, {"n_ref", "4"}, {"df", "3"}},
               {{"estimate", (0.31 + 0.42 + 0.28 + 0.47) / 4},
                {"estimate_ref", (0.22 + 0.35 + 0.30 + 0.26) / 4}}}});
}

TEST_F(CompareCommandTest, ABadRequestWritesNothing) {
  // In turn: a parameter this sweep does not vary, a name that is no parameter, a name that is no
  // metric, a filter that leaves one migration and so nothing to compare, and a filter on a value
  // no point has.
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {"--metric", "payoff_mean", "--by", "game"},
           {"--metric", "payoff_mean", "--by", "speed"},
           {"--metric", "payoff", "--by", "migration"},
           {"--metric", "payoff_mean", "--by", "migration", "--where", "migration=0.1"},
           {"--metric", "payoff_mean", "--by", "migration", "--where", "migration=0.5"},
       }) {
    EXPECT_EQ(compare(arguments), 2) << arguments[3];
    // The request has to be checked before the CSV is opened. The cases share one folder, so a
    // file written by one would fail the later ones too.
    EXPECT_FALSE(fs::exists(csv)) << arguments[3];
  }
}

}  // namespace
}  // namespace quillmere
