// The report tables: the aligned form for reading, the CSV form with every column and digit.
#include <gtest/gtest.h>

#include "support/FileText.h"
#include "support/TempFolder.h"
#include "sweep/report/TableOutput.h"

namespace quillmere {
namespace {

// The inner block ends both writers before the file is read, and the text is copied out before
// folder goes away at the return. "note" is empty in both rows, which makes it the column that the
// aligned form drops.
std::string written(TableOutput::Form form) {
  const test::TempFolder folder;
  const std::string path = (folder.path() / "table.txt").string();
  {
    ReportOutput out(path);
    TableOutput table(out, form, {"point", "metric", "mean", "note", "share"});
    table.add({"0", "punisher_share_mean", "0.12345678901", "", ""});
    table.add({"12", "sharer_leads", "", "", "0.5"});
    table.finish();
    EXPECT_TRUE(out.close());
  }
  return test::readFile(path);
}

// The long mean 0.12345678901 is cut to 0.123457 here. The second row's missing mean is padded
// with blanks, so 0.5 stays under "share".
TEST(TableOutputTest, AlignedShowsWordsLeftNumbersRightAndNoEmptyColumn) {
  EXPECT_EQ(written(TableOutput::Form::Aligned),
            "point  metric                   mean  share\n"
            "    0  punisher_share_mean  0.123457\n"
            "   12  sharer_leads                     0.5\n");
}

TEST(TableOutputTest, CsvKeepsEveryColumnAndDigit) {
  EXPECT_EQ(written(TableOutput::Form::Csv),
            "point,metric,mean,note,share\n"
            "0,punisher_share_mean,0.12345678901,,\n"
            "12,sharer_leads,,,0.5\n");
}

}  // namespace
}  // namespace quillmere
