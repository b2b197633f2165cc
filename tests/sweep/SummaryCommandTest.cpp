// The summary subcommand in process: a metric some runs have no value of, or an infinite one,
// is summarised over the runs that have a finite one, and the others are counted apart.
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "SweepFixture.h"
#include "sweep/commands/SummaryCommand.h"

namespace quillmere {
namespace {

namespace fs = std::filesystem;

TEST(SummaryCommandTest, RunsWithoutAFiniteValueAreCountedApartFromTheirMetricsRow) {
  const fs::path dir = fs::path(::testing::TempDir()) / "summary-command";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string database = (dir / "r.sqlite").string();
  const std::string csv = (dir / "summary.csv").string();
  testing::writeSweep(database, {{0.1}, {2}, 3, {}, {}});
  testing::changeDatabase(database, "UPDATE runs SET payoff_sd = NULL WHERE run = 1");
  testing::changeDatabase(database, "UPDATE runs SET sharer_final = NULL");
  // An infinity, as a value the checks accept can make, is no value either.
  testing::changeDatabase(database, "UPDATE runs SET payoff_mean = -9e999 WHERE run = 2");

  CLI::App app;
  const Subcommand summary = addSummaryCommand(app);
  app.parse(std::vector<std::string>{csv, "--csv", database, "summary"});
  ASSERT_EQ(summary.run(), 0);

  std::ifstream in(csv);
  std::stringstream text;
  text << in.rdbuf();
  const std::string rows = text.str();
  EXPECT_EQ(rows.substr(0, rows.find('\n')),
            "point,migration,conformism,metric,n,missing,mean,sd,ci_low,ci_high");
  // Punisher shares 0, 0.02 and 0.04 of replicates 0, 1 and 2.
  EXPECT_NE(rows.find("\n0,0.1,2,punisher_share_mean,3,0,0.02,0.02,"), std::string::npos) << rows;
  EXPECT_NE(rows.find("\n0,0.1,2,payoff_sd,2,1,0.1,0,0.1,0.1\n"), std::string::npos) << rows;
  EXPECT_NE(rows.find("\n0,0.1,2,sharer_final,0,3,,,,\n"), std::string::npos) << rows;
  EXPECT_NE(rows.find("\n0,0.1,2,payoff_mean,2,1,1,0,1,1\n"), std::string::npos) << rows;
}

}  // namespace
}  // namespace quillmere
